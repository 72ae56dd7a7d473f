// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <string>

namespace base {

// The one base of every error the program raises. Game code never catches it: an error ends the running event
// handler and the platform's error display shows what() to the player.
class AppError : public std::exception {
  public:
    explicit AppError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

} // namespace base

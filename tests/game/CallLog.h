// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "VirtualTimers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gametest {

// One log of what the fakes were asked, each call with its virtual time, so a test can check the order of
// calls across the board, the cues and the windows.
class CallLog {
  public:
    struct Call {
        std::int64_t time;
        std::string what;
    };

    explicit CallLog(const VirtualTimers& clock) : clock_(clock) {}

    void Add(std::string what) { calls.push_back({clock_.Now(), std::move(what)}); }

    // The calls logged since the mark, whose text starts with prefix.
    std::vector<Call> CallsSince(std::size_t mark, const std::string& prefix = "") const {
        std::vector<Call> out;
        for (std::size_t i = mark; i < calls.size(); ++i) {
            if (calls[i].what.rfind(prefix, 0) == 0) {
                out.push_back(calls[i]);
            }
        }
        return out;
    }
    std::size_t Mark() const { return calls.size(); }

    std::vector<Call> calls;

  private:
    const VirtualTimers& clock_;
};

} // namespace gametest

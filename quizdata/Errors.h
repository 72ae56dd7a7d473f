#pragma once

#include "platform/AppError.h"

#include <cstdint>
#include <string>

namespace quizdata {

// Raised by a failed TextFile operation. Code follows the file layer's code table; what() is its message.
class FileError : public platform::AppError {
  public:
    explicit FileError(std::int32_t code);
    std::int32_t Code;

    // The message of the code table for a code: "File not found", ..., "I/O error %d".
    static std::string MessageFor(std::int32_t code);
};

// Raised by TextToInteger: "'%s' is not a valid integer value", with the whole text converted.
class ConversionError : public platform::AppError {
  public:
    explicit ConversionError(const std::string& text);
};

// Raised by a question draw that no question of its tier can satisfy (an empty or impossible tier).
class PoolError : public platform::AppError {
  public:
    using AppError::AppError;
};

} // namespace quizdata

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/AppError.h"

#include <cstdint>
#include <string>

namespace quizdata {

// The codes of the file layer, as the player sees them in its messages. Every user of a code names it here.
namespace filecode {
inline constexpr std::int32_t FileNotFound = 2;
inline constexpr std::int32_t InvalidFilename = 3; // a folder of the name is missing, or the name is too long
inline constexpr std::int32_t TooManyOpenFiles = 4;
inline constexpr std::int32_t AccessDenied = 5;
inline constexpr std::int32_t ReadBeyondEnd = 100; // in the table, never raised: reading past the end is none
inline constexpr std::int32_t DiskFull = 101;
inline constexpr std::int32_t NotOpen = 103;           // CloseFile on a closed handle
inline constexpr std::int32_t NotOpenForReading = 104; // a read on a handle not open for reading
inline constexpr std::int32_t NotOpenForWriting = 105; // a write on a handle not open for writing
inline constexpr std::int32_t InvalidNumericInput = 106;
} // namespace filecode

// Raised by a failed TextFile operation. Code follows the file layer's code table; what() is its message.
class FileError : public base::AppError {
  public:
    explicit FileError(std::int32_t code);
    std::int32_t Code;

    // The error of a failed system call with error number err: the table's code where the table has one for
    // it, else the system's own number with the generic text "I/O error N", never a table text, so that an
    // EIO (5) is not shown as "File access denied".
    static FileError FromSystem(int err);

    // The message of the code table for a code: "File not found", ..., "I/O error %d".
    static std::string MessageFor(std::int32_t code);

  private:
    FileError(std::int32_t code, const std::string& message);
};

// Raised by TextToInteger: "'%s' is not a valid integer value", with the whole text converted.
class ConversionError : public base::AppError {
  public:
    explicit ConversionError(const std::string& text);
};

// Raised by a question draw that no question of its tier can satisfy (an empty or impossible tier).
class PoolError : public base::AppError {
  public:
    using AppError::AppError;
};

} // namespace quizdata

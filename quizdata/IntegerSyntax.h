// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace quizdata {

// The integer syntax of the game's files, shared by TextFile::ReadInteger and TextToInteger: leading spaces,
// then [+|-]digits in the signed 32-bit range, or $, x, X, 0x, 0X and at most eight significant hex digits
// (80000000..FFFFFFFF are the negative numbers). Nothing may follow the digits, not even a blank.

// The syntax without the error: false when malformed, and value is then left alone.
bool ParseInteger(const std::string& text, std::int32_t& value);

// Converts a whole text by the syntax. Raises ConversionError, naming the whole text, when malformed.
std::int32_t TextToInteger(const std::string& text);

} // namespace quizdata

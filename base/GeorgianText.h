// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace base {

// Texts live as GEORGIAN-PS bytes in memory and in every file; these convert them at the edges only: for
// display, and for what the player types. A character with no counterpart becomes "?".
std::string GeorgianToUtf8(const std::string& georgianPs);
std::string Utf8ToGeorgian(const std::string& utf8);

// True when every character of the UTF-8 text has a GEORGIAN-PS byte (and the text is valid UTF-8).
bool FitsGeorgian(const std::string& utf8);

} // namespace base

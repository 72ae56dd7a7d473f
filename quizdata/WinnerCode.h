// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace quizdata {

// The code the win window shows for a winner's name and the author checks it by: the decimal values of the
// name's GEORGIAN-PS bytes, concatenated without separators ("abc" gives "979899"; a Georgian letter gives
// three digits). Empty for an empty name.
std::string WinnerCode(const std::string& georgianPs);

} // namespace quizdata

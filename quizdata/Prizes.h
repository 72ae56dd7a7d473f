// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>

namespace quizdata {

// The prize of each level 0..15 as the results table and the ladder show it ("00.000" for no prize).
inline constexpr std::array<const char*, 16> Prizes{
    "00.000", "20",    "30",    "40",    "50",    "100",   "200",    "400",
    "800",    "1.200", "1.500", "3.000", "4.000", "8.000", "15.000", "20.000",
};

inline constexpr std::size_t TopLevel = Prizes.size() - 1;

} // namespace quizdata

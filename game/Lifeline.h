// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace game {

// The three lifelines by their role. The board window shows each as an icon; the painter, the art generator
// and the windows index their pictures by this order.
enum class Lifeline : std::uint8_t { FiftyFifty, Phone, Audience };

inline constexpr std::size_t LifelineCount = 3;
inline constexpr std::array<Lifeline, LifelineCount> AllLifelines{Lifeline::FiftyFifty, Lifeline::Phone,
                                                                  Lifeline::Audience};

constexpr std::size_t Index(Lifeline lifeline) {
    return static_cast<std::size_t>(lifeline);
}

} // namespace game

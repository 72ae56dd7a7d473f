// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace game {

// Where a game stands. Each phase ends in a handler: BeforeFirstGame and the three ends (Lost, MoneyTaken,
// Won) wait for a new game; Waiting for a choice or take the money; Suspense for the suspense to be over;
// CorrectBlink and WrongBlink for the tenth tick of their blink; Pause for the next question to be due.
enum class Phase : std::uint8_t {
    BeforeFirstGame,
    Waiting,
    Suspense,
    CorrectBlink,
    Pause,
    WrongBlink,
    Lost,
    MoneyTaken,
    Won
};

// Which answers the board shows: element n - 1 for answer n. An answer is shown while its question is on the
// board with a non-empty text and 50:50 has not taken it away.
using ShownSet = std::array<bool, 4>;

// The state shared by the main window's handlers and the lifelines, one record for the run.
struct GameState {
    std::uint8_t Level = 0; // question in play (1..15); 0 before the first game
    // 0 none, 1..4 chosen (the correct one after a wrong verdict), 5 money taken
    std::uint8_t SelectedAnswer = 0;
    std::uint8_t BlinkPhase = 0;      // 0 or 1, toggled by every blink tick; 0 when none runs
    std::uint8_t BlinkTicks = 0;      // ticks counted in the blink that runs, 0..10
    std::int32_t CurrentQuestion = 0; // 1-based bank index of the question on the board
    bool GameStarted = false;
    bool FiftyFiftyAvailable = true;
    bool PhoneAvailable = true;
    bool AudienceAvailable = true;
    ShownSet Shown{};
};

// SelectedAnswer once the money was taken: no choice is accepted until the next new game.
inline constexpr std::uint8_t MoneyTaken = 5;

} // namespace game

#pragma once

#include <cstdint>

namespace game {

// The state shared by the main window's handlers and the lifelines, one record for the run. The phase of a
// game is not stored: it follows from these fields and from which timer runs.
struct GameState {
    std::uint8_t Level = 0; // question in play (1..15); 0 before the first game
    std::uint8_t SelectedAnswer =
        0;                       // 0 none, 1..4 chosen (the correct one after a wrong verdict), 5 money taken
    std::uint8_t BlinkPhase = 0; // 0 or 1, toggled by every blink tick, never reset
    std::uint8_t BlinkTicks = 0; // ticks counted in the blink that runs, 0..10
    std::int32_t CurrentQuestion = 0; // 1-based bank index of the question on the board
    bool GameStarted = false;
    bool FiftyFiftyAvailable = true;
    bool PhoneAvailable = true;
    bool AudienceAvailable = true;
};

// SelectedAnswer once the money was taken: no choice is accepted until the next new game.
inline constexpr std::uint8_t MoneyTaken = 5;

} // namespace game

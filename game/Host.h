// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/Board.h"
#include "game/Clock.h"
#include "game/Cues.h"
#include "game/Windows.h"

namespace game {

// Everything outside the game's rules, by concern. The window layer implements each over Qt; the tests
// implement each as a fake, with a virtual clock.
struct Host {
    Board& board;
    Cues& cues;
    Windows& windows;
    Clock& clock;
};

} // namespace game

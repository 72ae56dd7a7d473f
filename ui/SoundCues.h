// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/SoundCues.h"
#include "platform/MediaPlayer.h"

#include <string>

namespace ui {

// The seven cue files, relative to the working directory: the game's own names for them.
using game::kAudienceCue;
using game::kBigRightCue;
using game::kBigWrongCue;
using game::kFiftyFiftyCue;
using game::kRightCue;
using game::kSuspenseCue;
using game::kWrongCue;

// Starts the cue file on player: closes it (cutting off what it plays), sets the file name, opens the file
// and starts playing, returning at once. Throws platform::MediaError when the file cannot be opened; the
// player then stays closed and nothing sounds. A failure to start playing is not reported.
void PlaySound(platform::MediaPlayer& player, const std::string& file);

// Makes player the main window's player, the one PlaySound(file) uses; nullptr withdraws it. The main window
// registers its MediaPlayer1 on creation and withdraws it before the player goes.
void SetMainWindowPlayer(platform::MediaPlayer* player) noexcept;

// Requires: a main window's player is registered. PlaySound(player, file) on it.
void PlaySound(const std::string& file);

} // namespace ui

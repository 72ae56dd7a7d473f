// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/SoundCues.h"

#include <string>

namespace game {

// The two media players of the game: the board window's and the audience window's own. Playing returns at
// once; a file that cannot be opened throws the media player's error.
class Cues {
  public:
    virtual ~Cues() = default;

    // Stops what the main window's player plays and starts the file.
    virtual void PlaySound(const std::string& file) = 0;
    // The same on the audience window's player; the main window's player goes on.
    virtual void PlayAudienceSound(const std::string& file) = 0;
    // A cue is near (the reveal a second and a half after a choice, the votes a second after the audience is
    // asked): the players get ready for it, so that it sounds the moment it is played. Returns at once.
    virtual void Ready() noexcept = 0;
};

} // namespace game

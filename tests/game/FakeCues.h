// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CallLog.h"
#include "base/AppError.h"
#include "game/Cues.h"

#include <set>
#include <string>
#include <vector>

namespace gametest {

// The media player's error as the tests raise it for a cue file made to fail.
class CueError : public base::AppError {
  public:
    using AppError::AppError;
};

// Two players that keep what they were asked to play; the files in failingCues fail to open.
class FakeCues : public game::Cues {
  public:
    explicit FakeCues(CallLog& log) : log_(log) {}

    void PlaySound(const std::string& file) override { Play(mainSounds, file); }
    void PlayAudienceSound(const std::string& file) override { Play(audienceSounds, file); }
    void Ready() noexcept override { ++readied; }

    std::vector<std::string> mainSounds;
    std::vector<std::string> audienceSounds;
    std::set<std::string> failingCues;
    int readied = 0; // how often the players were readied for a cue

  private:
    void Play(std::vector<std::string>& player, const std::string& file) {
        log_.Add("PlaySound " + file);
        if (failingCues.count(file) != 0) {
            throw CueError("cannot open " + file);
        }
        player.push_back(file);
    }

    CallLog& log_;
};

} // namespace gametest

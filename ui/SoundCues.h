#pragma once

#include "platform/MediaPlayer.h"

#include <string>

namespace ui {

// The seven cue files, relative to the working directory.
inline constexpr const char* kSuspenseCue = "sound\\p.wav";      // an answer chosen, questions 5 to 15
inline constexpr const char* kRightCue = "sound\\y.wav";         // right answer, questions 1 to 4
inline constexpr const char* kBigRightCue = "sound\\y2.wav";     // right answer, questions 5 to 14
inline constexpr const char* kWrongCue = "sound\\g2.wav";        // wrong answer, questions 1 to 4
inline constexpr const char* kBigWrongCue = "sound\\g.wav";      // wrong answer, questions 5 to 15
inline constexpr const char* kFiftyFiftyCue = "sound\\5050.wav"; // the 50:50 lifeline acts
inline constexpr const char* kAudienceCue = "sound\\zali.wav";   // the audience window shows its votes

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

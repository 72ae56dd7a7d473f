// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace game {

// The cue files, named relative to the working directory with a backslash; the file layer resolves them.
inline constexpr const char* kSuspenseCue = "sound\\p.wav";      // an answer chosen, questions 5 to 15
inline constexpr const char* kRightCue = "sound\\y.wav";         // right answer, questions 1 to 4
inline constexpr const char* kBigRightCue = "sound\\y2.wav";     // right answer, questions 5 to 14
inline constexpr const char* kWrongCue = "sound\\g2.wav";        // wrong answer, questions 1 to 4
inline constexpr const char* kBigWrongCue = "sound\\g.wav";      // wrong answer, questions 5 to 15
inline constexpr const char* kFiftyFiftyCue = "sound\\5050.wav"; // the 50:50 lifeline acts
inline constexpr const char* kAudienceCue = "sound\\zali.wav";   // the audience window shows its votes

} // namespace game

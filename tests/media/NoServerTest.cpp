// SPDX-License-Identifier: GPL-3.0-or-later
// Runs with PULSE_SERVER naming a socket that does not exist: no sound server, no audio device.
#include "MediaTestSupport.h"

#include "game/SoundCues.h"
#include "platform/MediaPlayer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

TEST(NoSoundServer, CuesReturnAtOnceSilentlyWithOneLineAtMost) {
    mediatest::SoundFolder folder;
    mediatest::CapturedStandardError captured;
    platform::MediaPlayer player, audience;
    player.Ready(); // says nothing: the game plays no cue yet
    const auto start = std::chrono::steady_clock::now();
    for (const char* cue : {game::kSuspenseCue, game::kBigWrongCue, game::kFiftyFiftyCue, game::kRightCue}) {
        EXPECT_NO_THROW(platform::PlaySound(player, cue));
        EXPECT_NO_THROW(platform::PlaySound(audience, game::kAudienceCue));
    }
    const auto spent = std::chrono::steady_clock::now() - start;
    // The output has tried the device for them and dropped them: a deadline that only catches a hang.
    EXPECT_TRUE(mediatest::WaitFor([&] { return player.IsSettled() && audience.IsSettled(); },
                                   std::chrono::seconds(20)));
    const std::string said = captured.Restore();
    // Not a speed goal: the cues together must not have waited for a cue to sound (g.wav alone is 2.4 s).
    EXPECT_LT(spent, std::chrono::milliseconds(2400));
    EXPECT_TRUE(player.IsOpen());
    EXPECT_EQ(player.FileName(), "sound\\y.wav");
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(audience.IsPlaying());
    // Nothing from the libraries below; the game's own note, once.
    EXPECT_EQ(said, "No sound device or sound server answers: the game plays without sound.\n");
}

TEST(NoSoundServer, FileFaultsAreStillReported) {
    mediatest::SoundFolder folder;
    platform::MediaPlayer player;
    try {
        platform::PlaySound(player, "sound\\missing.wav");
        FAIL() << "no error for a missing file";
    } catch (const platform::MediaError& e) {
        EXPECT_STREQ(e.what(), "sound/missing.wav: System error : No such file or directory.");
    }
    EXPECT_FALSE(player.IsOpen());
}

} // namespace

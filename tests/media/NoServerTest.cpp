// SPDX-License-Identifier: GPL-3.0-or-later
// Runs with PULSE_SERVER naming a socket that does not exist: no sound server, no audio device.
#include "MediaTestSupport.h"

#include "platform/MediaPlayer.h"
#include "ui/SoundCues.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(NoSoundServer, CueReturnsAtOnceWithoutError) {
    mediatest::SoundFolder folder;
    platform::MediaPlayer player;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NO_THROW(ui::PlaySound(player, ui::kSuspenseCue));
    EXPECT_NO_THROW(ui::PlaySound(player, ui::kBigWrongCue));
    const auto spent = std::chrono::steady_clock::now() - start;
    // Not a speed goal: the two cues together must not have waited for a cue to sound (g.wav alone is 2.4 s).
    EXPECT_LT(spent, std::chrono::milliseconds(2400));
    EXPECT_TRUE(player.IsOpen());
    EXPECT_EQ(player.FileName(), "sound\\g.wav");
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.ProcessedMicroseconds(), 0);
    mediatest::Spin(std::chrono::milliseconds(100)); // nothing queued blows up later either
    EXPECT_FALSE(player.IsPlaying());
}

TEST(NoSoundServer, FileFaultsAreStillReported) {
    mediatest::SoundFolder folder;
    platform::MediaPlayer player;
    try {
        ui::PlaySound(player, "sound\\missing.wav");
        FAIL() << "no error for a missing file";
    } catch (const platform::MediaError& e) {
        EXPECT_STREQ(e.what(), "sound/missing.wav: System error : No such file or directory.");
    }
    EXPECT_FALSE(player.IsOpen());
}

} // namespace

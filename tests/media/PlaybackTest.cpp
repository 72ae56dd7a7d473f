// SPDX-License-Identifier: GPL-3.0-or-later
// Real playback through the sound server that the environment names (the test command starts PulseAudio with
// a null sink). The server is observed from outside with pactl, so these tests see what reached it.
#include "MediaTestSupport.h"

#include "platform/MediaPlayer.h"
#include "ui/SoundCues.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace {

using mediatest::RunCommand;
using mediatest::WaitFor;
using namespace std::chrono_literals;

// Our streams on the server: sink inputs whose client is this process.
int OurStreams() {
    std::string out;
    if (!RunCommand("pactl list sink-inputs", &out)) {
        return -1;
    }
    const std::string mark = "application.process.id = \"" + std::to_string(getpid()) + "\"";
    int count = 0;
    for (std::size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1)) {
        ++count;
    }
    return count;
}

bool SinkRunning() {
    std::string out;
    return RunCommand("pactl list sinks short", &out) && out.find("RUNNING") != std::string::npos;
}

class Playback : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!RunCommand("pactl info")) {
            GTEST_SKIP() << "no sound server answers";
        }
    }
    mediatest::SoundFolder folder_;
};

TEST_F(Playback, CueReachesTheSinkAndIsConsumed) {
    platform::MediaPlayer player;
    ui::PlaySound(player, ui::kSuspenseCue);
    EXPECT_TRUE(player.IsPlaying());
    ASSERT_TRUE(
        WaitFor([&] { return OurStreams() == 1 && SinkRunning() && player.ProcessedMicroseconds() > 0; }, 2s))
        << "streams " << OurStreams() << ", processed " << player.ProcessedMicroseconds();
    const auto before = player.ProcessedMicroseconds();
    // The null sink takes audio in blocks, so consumption is seen over a longer while.
    EXPECT_TRUE(WaitFor([&] { return player.ProcessedMicroseconds() > before; }, 2s));
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(Playback, CueEndsAfterItsLengthAndReleasesItsStream) {
    platform::MediaPlayer player;
    const auto start = std::chrono::steady_clock::now();
    ui::PlaySound(player, ui::kFiftyFiftyCue); // 0.75 s
    ASSERT_TRUE(WaitFor([&] { return OurStreams() == 1; }, 2s));
    EXPECT_TRUE(WaitFor([&] { return player.ProcessedMicroseconds() > 0; }, 2s));
    EXPECT_TRUE(WaitFor([&] { return !player.IsPlaying(); }, 2s));
    // Playing lasts the cue's length, whatever the server reports on the way.
    EXPECT_GE(std::chrono::steady_clock::now() - start, player.Length());
    EXPECT_TRUE(player.IsOpen()); // a finished player stays open on its file
    EXPECT_TRUE(WaitFor([&] { return OurStreams() == 0; }, 4s));
    EXPECT_EQ(player.ProcessedMicroseconds(), 0);
}

TEST_F(Playback, NewCueCutsOffTheOneThatPlays) {
    platform::MediaPlayer player;
    ui::PlaySound(player, ui::kSuspenseCue);
    ASSERT_TRUE(WaitFor([&] { return OurStreams() == 1 && player.ProcessedMicroseconds() > 0; }, 2s));
    mediatest::Spin(300ms);
    ui::PlaySound(player, ui::kBigRightCue);
    EXPECT_EQ(player.FileName(), "sound\\y2.wav");
    EXPECT_EQ(player.Frames(), 2.6 * 22050);
    EXPECT_TRUE(player.IsPlaying());
    // One stream, the new one, started from the beginning: the suspense stream is gone at once.
    EXPECT_EQ(OurStreams(), 1);
    EXPECT_LT(player.ProcessedMicroseconds(), 300000);
}

TEST_F(Playback, TwoPlayersSoundAtOnceIndependently) {
    platform::MediaPlayer main, audience;
    ui::PlaySound(main, ui::kSuspenseCue);
    ui::PlaySound(audience, ui::kAudienceCue);
    ASSERT_TRUE(WaitFor([&] { return OurStreams() == 2; }, 2s));
    EXPECT_TRUE(main.IsPlaying());
    EXPECT_TRUE(audience.IsPlaying());

    // A new cue on the main player cuts off only the main player's cue ...
    ui::PlaySound(main, ui::kRightCue);
    EXPECT_TRUE(audience.IsPlaying());
    EXPECT_EQ(OurStreams(), 2);
    const auto audienceBefore = audience.ProcessedMicroseconds();
    EXPECT_TRUE(WaitFor([&] { return audience.ProcessedMicroseconds() > audienceBefore; }, 2s));

    // ... and a new audience cue leaves the main player's one sounding.
    const auto mainBefore = main.ProcessedMicroseconds();
    ui::PlaySound(audience, ui::kAudienceCue);
    EXPECT_TRUE(main.IsPlaying());
    EXPECT_TRUE(WaitFor([&] { return main.ProcessedMicroseconds() > mainBefore; }, 2s));
    EXPECT_EQ(OurStreams(), 2);
}

} // namespace

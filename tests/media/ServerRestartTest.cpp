// SPDX-License-Identifier: GPL-3.0-or-later
// A sound server that goes away while the program runs and comes back (a desktop session's server
// restarting): the cues in between are silent and report nothing, and the first cue after it is back is heard
// again. The test runs a PulseAudio server of its own with a null sink, so it can stop and restart it.
#include "MediaTestSupport.h"
#include "SinkMonitor.h"

#include "platform/MediaPlayer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using testsupport::SinkMonitor;

TEST(SoundServerRestart, CuesAreHeardAgainOnceTheServerIsBack) {
    mediatest::SoundFolder folder;
    const std::string here = std::filesystem::current_path().string();
    std::filesystem::create_directory("runtime");
    // The server and every client of this process (the players, pactl, parec) meet on this socket.
    setenv("PULSE_RUNTIME_PATH", (here + "/runtime").c_str(), 1);
    setenv("HOME", here.c_str(), 1);
    mediatest::PrivateServer server(here);
    setenv("PULSE_SERVER", ("unix:" + server.Socket()).c_str(), 1);
    if (!server.Start()) {
        GTEST_SKIP() << "no PulseAudio server could be started";
    }
    mediatest::CapturedStandardError captured;
    platform::MediaPlayer player;
    {
        SinkMonitor monitor;
        ASSERT_TRUE(monitor.Started());
        platform::PlaySound(player, "sound\\p.wav");
        EXPECT_TRUE(monitor.WaitForSound(0, 2s).has_value()) << "not heard before the restart";
    }

    server.Stop();
    std::this_thread::sleep_for(300ms);
    // While it is gone: no error, at once.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NO_THROW(platform::PlaySound(player, "sound\\y.wav"));
    EXPECT_NO_THROW(platform::PlaySound(player, "sound\\g.wav"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    // The output tries a refused opening again for a moment; the server comes back once it has given up.
    const std::string told = "No sound device or sound server answers: the game plays without sound.\n";
    ASSERT_TRUE(mediatest::WaitFor([&] { return captured.Peek() == told; }, 10s)) << captured.Peek();

    ASSERT_TRUE(server.Start());
    SinkMonitor monitor;
    ASSERT_TRUE(monitor.Started());
    const std::int64_t from = monitor.Frames();
    platform::PlaySound(player, "sound\\p.wav");
    EXPECT_TRUE(monitor.WaitForSound(from, 2s).has_value()) << "not heard after the restart";
    EXPECT_TRUE(player.IsPlaying());
    // The lost server is told once, by the game's own line, and by nothing below it.
    EXPECT_EQ(captured.Restore(), told);
}

} // namespace

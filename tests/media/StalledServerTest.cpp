// SPDX-License-Identifier: GPL-3.0-or-later
// The players on a PulseAudio server of the test's own, with a null sink: a server stopped (SIGSTOP) in the
// middle of a cue, which must hold up the output's thread alone, and a server that starts only after the
// first cue. Each test is a process of its own (as CTest runs them), so OpenAL first meets the server as the
// test arranges.
#include "MediaTestSupport.h"
#include "SinkMonitor.h"

#include "game/SoundCues.h"
#include "platform/MediaPlayer.h"
#include "platform/SoundOutput.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::SinkMonitor;

// A deadline that only catches a hang: nothing here waits for the machine's speed.
constexpr auto kHang = 20s;

// A working directory with the delivered cues and a private server's folder; the players, pactl and parec of
// this process meet the server on its socket.
class SoundServer : public ::testing::Test {
  protected:
    SoundServer() : server_(fs::current_path().string()) {
        fs::create_directory("runtime");
        const std::string here = fs::current_path().string();
        setenv("PULSE_RUNTIME_PATH", (here + "/runtime").c_str(), 1);
        setenv("HOME", here.c_str(), 1);
        setenv("PULSE_SERVER", ("unix:" + server_.Socket()).c_str(), 1);
    }

    mediatest::SoundFolder folder_;
    mediatest::PrivateServer server_;
};

TEST_F(SoundServer, StoppedInTheMiddleOfACueItHoldsUpTheSoundThreadAlone) {
    ASSERT_TRUE(server_.Start()) << "no PulseAudio server could be started";
    SinkMonitor monitor;
    ASSERT_TRUE(monitor.Started());
    platform::MediaPlayer main, audience;
    platform::PlaySound(main, game::kSuspenseCue);
    ASSERT_TRUE(monitor.WaitForSound(0, kHang).has_value()) << "the cue before the stop was not heard";

    // The next cue cuts it off, and the output rests to start it on a fresh stream: the server does not
    // answer the rest.
    ASSERT_TRUE(server_.Freeze());
    const std::uint64_t before = platform::sound::OutputThreadState().rounds;
    platform::PlaySound(main, game::kRightCue);
    ASSERT_TRUE(mediatest::WaitFor(
        [&] {
            const auto state = platform::sound::OutputThreadState();
            return state.busy && state.rounds > before && !main.IsSettled();
        },
        kHang))
        << "the output's thread did not take up the cue";
    const platform::sound::ThreadState stuck = platform::sound::OutputThreadState();

    // Meanwhile the game goes on: its cues, on either player, and the readying of a choice all return, on a
    // thread that stands for the user-interface thread.
    std::atomic<bool> returned{false};
    std::thread game([&] {
        for (int i = 0; i < 50; ++i) {
            platform::PlaySound(main, i % 2 == 0 ? game::kBigWrongCue : game::kSuspenseCue);
            platform::PlaySound(audience, game::kAudienceCue);
            main.Ready();
        }
        returned = true;
    });
    const bool calls = mediatest::WaitFor([&] { return returned.load(); }, kHang);
    const platform::sound::ThreadState after = platform::sound::OutputThreadState();
    if (!calls) {
        kill(server_.Pid(), SIGCONT); // let the stuck calls end, so that the thread can be joined
    }
    game.join();
    ASSERT_TRUE(calls) << "a cue waited for the stopped server";
    // They all returned while the output's thread was still inside the same round, stuck in the server.
    EXPECT_TRUE(after.busy);
    EXPECT_EQ(after.rounds, stuck.rounds);
    EXPECT_FALSE(main.IsSettled());
    EXPECT_FALSE(audience.IsSettled());

    // The cues asked for meanwhile are past their moment once the server answers again (half a second):
    // dropped, not played late.
    std::this_thread::sleep_for(600ms);
    ASSERT_EQ(kill(server_.Pid(), SIGCONT), 0);
    ASSERT_TRUE(mediatest::WaitFor([&] { return main.IsSettled() && audience.IsSettled(); }, kHang));
    EXPECT_FALSE(main.IsPlaying());
    EXPECT_FALSE(audience.IsPlaying());

    // Resumed, the next cue plays.
    const std::int64_t from = monitor.Frames();
    platform::PlaySound(main, game::kBigRightCue);
    EXPECT_TRUE(monitor.WaitForSound(from, kHang).has_value()) << "the cue after the resume was not heard";
    EXPECT_TRUE(main.IsPlaying());
}

TEST_F(SoundServer, ClosedWhileTheOutputIsStuckTheGameExitsWithZero) {
    ASSERT_TRUE(server_.Start()) << "no PulseAudio server could be started";
    fs::create_directory("game");
    fs::copy(KORVELAN_GAMEDATA, "game", fs::copy_options::recursive);
    const std::string command = "cd game && QT_QPA_PLATFORM=offscreen timeout 20 " +
                                std::string(KORVELAN_CUE_AT_EXIT) + " --stall " +
                                std::to_string(server_.Pid()) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, n);
    }
    const int status = pclose(pipe);
    kill(server_.Pid(), SIGCONT);
    // timeout's 124 would say the program hung; "stuck" that the close came while the output was.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_EQ(output, "stuck\n");
}

TEST_F(SoundServer, OneStartedAfterTheFirstCueIsUsedFromTheNextCue) {
    mediatest::CapturedStandardError captured;
    platform::MediaPlayer player;
    platform::PlaySound(player, game::kSuspenseCue);
    ASSERT_TRUE(mediatest::WaitFor([&] { return player.IsSettled(); }, kHang));
    EXPECT_FALSE(player.IsPlaying()) << "a cue without a server";

    ASSERT_TRUE(server_.Start()) << "no PulseAudio server could be started";
    SinkMonitor monitor;
    ASSERT_TRUE(monitor.Started());
    const std::int64_t from = monitor.Frames();
    platform::PlaySound(player, game::kSuspenseCue);
    EXPECT_TRUE(monitor.WaitForSound(from, kHang).has_value()) << "the server that came later is not used";
    EXPECT_EQ(captured.Restore(), "No sound device or sound server answers: the game plays without sound.\n");
}

} // namespace

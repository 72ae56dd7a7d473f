// Real playback through the sound server that the environment names (the test command starts PulseAudio with
// a null sink). What reaches the sink is heard from its monitor, after the mixing, so these tests see what a
// player would hear.
#include "MediaTestSupport.h"
#include "SinkMonitor.h"

#include "game/SoundCues.h"
#include "platform/MediaPlayer.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using testsupport::SinkMonitor;
using namespace std::chrono_literals;

constexpr double kLow = 600;   // the main window's tone
constexpr double kHigh = 1500; // the audience window's tone
constexpr double kOther = 950; // the main window's next cue
constexpr double kHeard = 1500;

// A cue of one steady tone at a quarter of the full scale, so that two of them mixed stay below clipping.
void WriteTone(const std::string& path, double hz, double seconds) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<short> pcm(static_cast<std::size_t>(seconds * info.samplerate));
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        pcm[i] = static_cast<short>(8192 * std::sin(2 * M_PI * hz * static_cast<double>(i) / info.samplerate));
    }
    sf_write_short(file, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    sf_close(file);
}

class Playback : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!monitor_.Started()) {
            GTEST_SKIP() << "no sound server answers";
        }
        WriteTone("sound/low.wav", kLow, 2.0);
        WriteTone("sound/high.wav", kHigh, 2.0);
        WriteTone("sound/other.wav", kOther, 2.0);
    }

    // The levels of the three tones in the 50 ms that reach the sink from now on.
    std::vector<double> LevelsNow() {
        const std::int64_t from = monitor_.Frames();
        const std::int64_t to = from + SinkMonitor::kRate / 20;
        EXPECT_TRUE(monitor_.WaitForFrame(to, 2s));
        const std::vector<double> block = monitor_.Mono(from, to);
        return {SinkMonitor::Level(block, kLow), SinkMonitor::Level(block, kHigh),
                SinkMonitor::Level(block, kOther)};
    }

    mediatest::SoundFolder folder_;
    SinkMonitor monitor_;
};

TEST_F(Playback, DeliveredCueReachesTheSink) {
    const std::int64_t from = monitor_.Frames();
    platform::MediaPlayer player;
    platform::PlaySound(player, game::kSuspenseCue);
    EXPECT_TRUE(player.IsPlaying());
    const auto sound = monitor_.WaitForSound(from, 2s);
    ASSERT_TRUE(sound.has_value()) << "nothing reached the sink";
    // And it goes on: the suspense lasts three seconds.
    EXPECT_TRUE(monitor_.WaitForSound(sound->frame + SinkMonitor::kRate / 2, 2s).has_value());
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(Playback, CuePlaysToItsEndAndThePlayerStaysOpen) {
    platform::MediaPlayer player;
    const auto start = std::chrono::steady_clock::now();
    platform::PlaySound(player, game::kFiftyFiftyCue); // 0.75 s
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(mediatest::WaitFor([&] { return !player.IsPlaying(); }, 3s));
    EXPECT_GE(std::chrono::steady_clock::now() - start, player.Length());
    EXPECT_TRUE(player.IsOpen()); // a finished player stays open on its file
    const std::int64_t after = monitor_.Frames();
    EXPECT_TRUE(monitor_.WaitForQuiet(after, SinkMonitor::kRate / 4, 2s));
}

TEST_F(Playback, TwoPlayersAreMixedAndNeitherStopsTheOther) {
    platform::MediaPlayer main, audience;
    platform::PlaySound(main, "sound\\low.wav");
    platform::PlaySound(audience, "sound\\high.wav");
    ASSERT_TRUE(monitor_.WaitForSound(monitor_.Frames(), 2s).has_value());
    std::this_thread::sleep_for(100ms);
    std::vector<double> levels = LevelsNow();
    EXPECT_GT(levels[0], kHeard) << "the main window's cue is not heard";
    EXPECT_GT(levels[1], kHeard) << "the audience window's cue is not heard";

    // A new cue on the main player cuts off only the main player's cue.
    platform::PlaySound(main, "sound\\other.wav");
    std::this_thread::sleep_for(100ms);
    levels = LevelsNow();
    EXPECT_LT(levels[0], kHeard / 10) << "the cut-off cue still sounds";
    EXPECT_GT(levels[1], kHeard) << "the audience window's cue stopped with the main window's";
    EXPECT_GT(levels[2], kHeard) << "the main window's new cue is not heard";

    // And a new audience cue leaves the main player's one sounding.
    platform::PlaySound(audience, "sound\\high.wav");
    std::this_thread::sleep_for(100ms);
    levels = LevelsNow();
    EXPECT_GT(levels[1], kHeard);
    EXPECT_GT(levels[2], kHeard);
}

TEST_F(Playback, CloseCutsTheCueOff) {
    platform::MediaPlayer player;
    platform::PlaySound(player, "sound\\low.wav"); // two seconds
    ASSERT_TRUE(monitor_.WaitForSound(monitor_.Frames(), 2s).has_value());
    std::this_thread::sleep_for(100ms);
    ASSERT_GT(LevelsNow()[0], kHeard);
    player.Close();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsOpen());
    // Silent from a tenth of a second after the close on, for good: well over a second of the cue was left.
    const std::int64_t closed = monitor_.Frames();
    ASSERT_TRUE(monitor_.WaitForFrame(closed + SinkMonitor::kRate, 3s));
    const auto heard = monitor_.WaitForSound(closed + SinkMonitor::kRate / 10, 0ms);
    EXPECT_FALSE(heard.has_value()) << "sound " << (heard ? heard->frame - closed : 0)
                                    << " frames after the close";
}

} // namespace

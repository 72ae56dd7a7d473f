// SPDX-License-Identifier: GPL-3.0-or-later
// Real playback through the sound server that the environment names (the test command starts PulseAudio with
// a null sink), on a sink of this program's own. What reaches that sink is heard from its monitor, after the
// mixing, so these tests see what a player would hear, and nothing that other tests play meanwhile.
#include "MediaTestSupport.h"
#include "SinkMonitor.h"

#include "game/SoundCues.h"
#include "platform/MediaPlayer.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KORVELAN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVELAN_ASAN 1
#endif
#endif
#ifdef KORVELAN_ASAN
// The sanitizer's own count of what the heap holds (its runtime has it; not every compiler ships the header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using testsupport::SinkMonitor;
using namespace std::chrono_literals;

constexpr double kLow = 600;   // the main window's tone
constexpr double kHigh = 1500; // the audience window's tone
constexpr double kOther = 950; // the main window's next cue
constexpr double kTop = 2100;  // the audience window's next cue
constexpr double kHeard = 1500;

// A cue of one steady tone at a quarter of the full scale, so that two of them mixed stay below clipping; a
// stereo one has it on both channels.
void WriteTone(const std::string& path, double hz, double seconds, int channels = 1) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<short> pcm(static_cast<std::size_t>(seconds * info.samplerate * channels));
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        const auto frame = static_cast<double>(i / static_cast<std::size_t>(channels));
        pcm[i] = static_cast<short>(8192 * std::sin(2 * M_PI * hz * frame / info.samplerate));
    }
    sf_write_short(file, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    sf_close(file);
}

// Bytes the heap holds now, whichever allocator serves it.
long long HeapInUse() {
#ifdef KORVELAN_ASAN
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
#endif
}

// Every cue of this program plays on a sink of its own, made before the first of them.
mediatest::OwnSink* ownSink = nullptr;

class OwnSinkEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { ownSink = new mediatest::OwnSink; }
    void TearDown() override {
        delete ownSink;
        ownSink = nullptr;
    }
};
::testing::Environment* const ownSinkEnvironment =
    ::testing::AddGlobalTestEnvironment(new OwnSinkEnvironment);

class Playback : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipped only without a server: one that answers but cannot be heard is a fault.
        if (!ownSink->Made() && ownSink->Problem() == "no sound server answers") {
            GTEST_SKIP() << ownSink->Problem();
        }
        ASSERT_TRUE(ownSink->Made()) << ownSink->Problem();
        ASSERT_TRUE(monitor_.Started()) << "nothing arrives from " << ownSink->Monitor();
        WriteTone("sound/low.wav", kLow, 2.0);
        WriteTone("sound/high.wav", kHigh, 2.0);
        WriteTone("sound/other.wav", kOther, 2.0);
        WriteTone("sound/top.wav", kTop, 2.0);
    }

    // Waits until the last 50 ms that reached the sink hold the tones wanted: each one given as true loud,
    // each one given as false silent. What reaches the monitor may lag behind what was sent, the more on a
    // busy machine, so the state is waited for rather than read once. Returns "" when it came, else the
    // levels last seen.
    std::string WaitForTones(std::initializer_list<std::pair<double, bool>> want,
                             std::chrono::milliseconds timeout = 1500ms) {
        std::string seen;
        const bool came = mediatest::WaitFor(
            [&] {
                const std::vector<double> block = monitor_.Last(SinkMonitor::kRate / 20);
                bool match = true;
                seen.clear();
                for (const auto& [hz, loud] : want) {
                    const double level = SinkMonitor::Level(block, hz);
                    match = match && (loud ? level > kHeard : level < kHeard / 10);
                    seen += std::to_string(static_cast<int>(hz)) + " Hz at " +
                            std::to_string(static_cast<int>(level)) +
                            (loud ? " (wanted); " : " (unwanted); ");
                }
                return match;
            },
            timeout);
        return came ? std::string() : seen;
    }

    mediatest::SoundFolder folder_;
    SinkMonitor monitor_{ownSink->Monitor()};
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
    // It ends when OpenAL has mixed its last frame, which it does ahead of the sound by up to its buffer
    // (three periods of 1024 frames, 70 ms).
    EXPECT_GE(std::chrono::steady_clock::now() - start, player.Length() - 100ms);
    EXPECT_TRUE(player.IsOpen()); // a finished player stays open on its file
    const std::int64_t after = monitor_.Frames();
    EXPECT_TRUE(monitor_.WaitForQuiet(after, SinkMonitor::kRate / 4, 2s));

    // The output has come to rest by then; the next cue wakes it.
    std::this_thread::sleep_for(500ms);
    const std::int64_t again = monitor_.Frames();
    platform::PlaySound(player, "sound\\low.wav");
    EXPECT_TRUE(monitor_.WaitForSound(again, 2s).has_value()) << "the cue after the output rested";
}

// The game's stream names it in the server's list, as a mixer shows it: its name and icon. OpenAL Soft 1.19
// names the stream itself ("Playback Stream", one stream for both players) and sets its role empty: the role
// "game" is the client's, where the server finds it beside the stream.
TEST_F(Playback, TheStreamNamesTheGameItsIconAndItsRole) {
    platform::MediaPlayer player;
    platform::PlaySound(player, game::kSuspenseCue);
    const std::string self = std::to_string(getpid());
    ASSERT_TRUE(mediatest::WaitFor([&] { return mediatest::Listed("sink-inputs").count(self) == 1; }, 20s))
        << "no stream of this process on the server";
    auto stream = mediatest::Listed("sink-inputs")[self];
    EXPECT_EQ(stream["application.name"], "Korvelan 20.000");
    EXPECT_EQ(stream["application.icon_name"], "korvelan");
    auto client = mediatest::Listed("clients")[self];
    EXPECT_EQ(client["application.name"], "Korvelan 20.000");
    EXPECT_EQ(client["media.role"], "game");
}

// A mono cue sounds on each channel at its own level, as a stereo one does: OpenAL's panning of a mono source
// to the middle would play it at 0.6 a channel.
TEST_F(Playback, MonoAndStereoCuesPlayAtTheirOwnLevelOnEachChannel) {
    WriteTone("sound/stereo.wav", kLow, 2.0, 2);
    platform::MediaPlayer player;
    for (const char* cue : {"sound\\low.wav", "sound\\stereo.wav"}) {
        platform::PlaySound(player, cue);
        ASSERT_EQ(WaitForTones({{kLow, true}}), "") << cue;
        // Measured a fifth of a second on, wholly inside the tone.
        ASSERT_TRUE(monitor_.WaitForFrame(monitor_.Frames() + SinkMonitor::kRate / 5, 3s));
        const double level = SinkMonitor::Level(monitor_.Last(SinkMonitor::kRate / 20), kLow);
        EXPECT_NEAR(level, 8192, 8192 * 0.06) << cue;
    }
}

TEST_F(Playback, TwoPlayersAreMixedAndNeitherStopsTheOther) {
    platform::MediaPlayer main, audience;
    platform::PlaySound(main, "sound\\low.wav");
    platform::PlaySound(audience, "sound\\high.wav");
    EXPECT_EQ(WaitForTones({{kLow, true}, {kHigh, true}}), "") << "both cues at once";

    // A new cue on the main player cuts off only the main player's cue.
    platform::PlaySound(main, "sound\\other.wav");
    EXPECT_EQ(WaitForTones({{kLow, false}, {kHigh, true}, {kOther, true}}), "")
        << "the main window's next cue";

    // And a new audience cue cuts off only the audience player's cue.
    platform::PlaySound(audience, "sound\\top.wav");
    EXPECT_EQ(WaitForTones({{kHigh, false}, {kOther, true}, {kTop, true}}), "")
        << "the audience window's next cue";
    EXPECT_TRUE(main.IsPlaying());
    EXPECT_TRUE(audience.IsPlaying());

    // Closing one player leaves the other sounding: the output rests only once no cue plays.
    main.Close();
    EXPECT_EQ(WaitForTones({{kOther, false}, {kTop, true}}), "") << "the main window's cue closed";
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(WaitForTones({{kTop, true}}, 100ms), "") << "the audience window's cue, a while later";
    EXPECT_TRUE(audience.IsPlaying());
}

// A player readied for a near cue opens the program's one output ahead of it, without a cue: the server has
// its stream before anything plays. Every player's cue then plays on that output, and it closes with the
// last player that holds it.
TEST_F(Playback, AReadiedOutputOpensAheadOfTheCueAndServesEveryPlayer) {
    ASSERT_EQ(ownSink->Streams(), 0);
    {
        platform::MediaPlayer main, audience;
        main.Ready();
        main.Ready(); // readying it again while it opens opens nothing more
        EXPECT_TRUE(mediatest::WaitFor([] { return ownSink->Streams() == 1; }, 3s))
            << ownSink->Streams() << " streams after readying";
        EXPECT_FALSE(main.IsPlaying());
        platform::PlaySound(audience, "sound\\high.wav");
        platform::PlaySound(main, "sound\\low.wav");
        EXPECT_EQ(WaitForTones({{kLow, true}, {kHigh, true}}), "") << "both cues on the readied output";
        EXPECT_EQ(ownSink->Streams(), 1) << "one output for the program";
    }
    EXPECT_TRUE(mediatest::WaitFor([] { return ownSink->Streams() == 0; }, 3s)) << "left open at the end";

    // A cue right after the readying, while the output still opens, waits for it and sounds; a player
    // dropped while its output opens closes it.
    {
        platform::MediaPlayer player;
        player.Ready();
        platform::PlaySound(player, "sound\\other.wav");
        EXPECT_EQ(WaitForTones({{kOther, true}}), "") << "the cue that came while the output opened";
    }
    for (int i = 0; i < 20; ++i) {
        platform::MediaPlayer player;
        player.Ready();
    }
    EXPECT_TRUE(mediatest::WaitFor([] { return ownSink->Streams() == 0; }, 3s)) << "left open when dropped";
}

TEST_F(Playback, CloseCutsTheCueOff) {
    platform::MediaPlayer player;
    platform::PlaySound(player, "sound\\low.wav"); // two seconds
    ASSERT_EQ(WaitForTones({{kLow, true}}), "");
    player.Close();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsOpen());
    // What was on its way to the monitor at the close has arrived half a second later at the latest; from
    // there on silence for a second, where the uncut cue still had well over a second to play.
    const std::int64_t closed = monitor_.Frames();
    ASSERT_TRUE(monitor_.WaitForFrame(closed + 3 * SinkMonitor::kRate / 2, 3s));
    const std::vector<double> after =
        monitor_.Mono(closed + SinkMonitor::kRate / 2, closed + 3 * SinkMonitor::kRate / 2);
    const auto loud = std::find_if(after.begin(), after.end(),
                                   [](double x) { return std::abs(x) > SinkMonitor::kSilence; });
    EXPECT_EQ(loud, after.end()) << "sound " << (SinkMonitor::kRate / 2 + (loud - after.begin()))
                                 << " frames after the close";
}

// Every cue closes the one before it: its source is the player's one source again, its buffer is gone.
TEST_F(Playback, ClosedCuesLeaveNoBufferOrSourceBehind) {
    platform::MediaPlayer main, audience;
    platform::PlaySound(main, "sound\\low.wav");
    platform::PlaySound(audience, "sound\\high.wav");
    // Both heard: the output is open, and what opening it costs (the library's device and context, several
    // MB) lies before the count, however late the busy machine let the sound thread open it.
    ASSERT_EQ(WaitForTones({{kLow, true}, {kHigh, true}}), "");
    main.Close();
    audience.Close();
    const long long before = HeapInUse();
    // More cues than OpenAL has sources (256); the buffers of the closed ones, if kept, would be 600 of 176
    // KB.
    for (int i = 0; i < 300; ++i) {
        platform::PlaySound(main, "sound\\low.wav");
        platform::PlaySound(audience, "sound\\high.wav");
    }
    main.Close();
    audience.Close();
    EXPECT_LT(HeapInUse() - before, 4LL << 20);
    platform::PlaySound(main, "sound\\other.wav");
    EXPECT_EQ(WaitForTones({{kOther, true}}), "") << "the 601st cue";
}

} // namespace

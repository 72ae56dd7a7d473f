// SPDX-License-Identifier: GPL-3.0-or-later
// The delivered cue files: their encoding and lengths, and that the composer still writes exactly them.
#include "MediaTestSupport.h"

#include "Loudness.h"
#include "platform/MediaPlayer.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Cue {
    const char* file;
    double minSeconds;
    double maxSeconds;
    int channels; // stereo where the cue gains from width
};

void PrintTo(const Cue& cue, std::ostream* os) {
    *os << cue.file;
}

class SoundAssets : public ::testing::TestWithParam<Cue> {};

TEST_P(SoundAssets, AreSmallAdpcmWavesAt44100HzOfTheirLengthAndWidth) {
    const std::string path = std::string(KORVELAN_SOUND_DIR) + "/" + GetParam().file;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    sf_close(file);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM);
    EXPECT_EQ(info.samplerate, 44100);
    EXPECT_EQ(info.channels, GetParam().channels);
    const double seconds = static_cast<double>(info.frames) / info.samplerate;
    EXPECT_GE(seconds, GetParam().minSeconds);
    EXPECT_LE(seconds, GetParam().maxSeconds);
    EXPECT_LT(std::filesystem::file_size(path), 150u * 1024u);
}

TEST_P(SoundAssets, OpenThroughTheGamesNames) {
    mediatest::SoundFolder folder;
    platform::MediaPlayer player;
    platform::PlaySound(player, std::string("sound\\") + GetParam().file);
    EXPECT_TRUE(player.IsOpen());
    EXPECT_GT(player.Frames(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cues, SoundAssets,
                         ::testing::Values(Cue{"p.wav", 2.7, 3.3, 1}, Cue{"y.wav", 0.5, 1.6, 1},
                                           Cue{"y2.wav", 1.5, 3.0, 2}, Cue{"g2.wav", 0.5, 1.6, 1},
                                           Cue{"g.wav", 1.5, 3.0, 1}, Cue{"5050.wav", 0.3, 1.0, 1},
                                           Cue{"zali.wav", 1.7, 2.3, 2}),
                         [](const auto& paramInfo) {
                             std::string name = paramInfo.param.file;
                             return "cue_" + name.substr(0, name.find('.'));
                         });

// All seven together stay small enough to ship beside the program.
TEST(SoundAssets, TogetherAFewHundredKilobytes) {
    std::uintmax_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KORVELAN_SOUND_DIR)) {
        total += entry.file_size();
    }
    EXPECT_LT(total, 500u * 1024u);
}

// The stereo cues are stereo in sound, not the same track twice.
TEST(SoundAssets, StereoCuesDifferBetweenTheirChannels) {
    for (const char* name : {"y2.wav", "zali.wav"}) {
        const std::string path = std::string(KORVELAN_SOUND_DIR) + "/" + name;
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
        std::vector<short> pcm(static_cast<std::size_t>(info.frames * info.channels));
        sf_readf_short(file, pcm.data(), info.frames);
        sf_close(file);
        double difference = 0, level = 0;
        for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) {
            difference += std::abs(pcm[i] - pcm[i + 1]);
            level += std::abs(pcm[i]) + std::abs(pcm[i + 1]);
        }
        EXPECT_GT(difference, 0.2 * level / 2) << name;
    }
}

// The seven are equally loud as the game plays them, a mono cue on both channels at its own level: within
// 1 LU of each other (BS.1770), where the big wrong answer was once 3 LU below the small one.
TEST(SoundAssets, EquallyLoudAsPlayed) {
    double quietest = 0, loudest = -100;
    std::string levels;
    for (const char* name : {"p.wav", "y.wav", "y2.wav", "g2.wav", "g.wav", "5050.wav", "zali.wav"}) {
        const std::string path = std::string(KORVELAN_SOUND_DIR) + "/" + name;
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
        std::vector<double> samples(static_cast<std::size_t>(info.frames * info.channels));
        sf_readf_double(file, samples.data(), info.frames);
        sf_close(file);
        std::vector<std::vector<double>> channels(2);
        for (std::size_t f = 0; f < static_cast<std::size_t>(info.frames); ++f) {
            const std::size_t at = f * static_cast<std::size_t>(info.channels);
            channels[0].push_back(samples[at]);
            channels[1].push_back(samples[at + (info.channels == 2 ? 1 : 0)]);
        }
        const double lufs = loudness::Integrated(channels, info.samplerate);
        quietest = std::min(quietest, lufs);
        loudest = std::max(loudest, lufs);
        levels += std::string(" ") + name + " " + std::to_string(lufs);
    }
    EXPECT_LE(loudest - quietest, 1.0) << levels;
    EXPECT_GT(quietest, -30.0) << levels; // and loud enough to be heard
}

// The composer is deterministic and the committed files are what it writes: regenerating changes nothing.
TEST(SoundAssets, ComposerWritesTheDeliveredBytes) {
    testsupport::WorkingDirectory wd;
    ASSERT_EQ(std::system((std::string(KORVELAN_SOUNDGEN) + " .").c_str()), 0);
    for (const char* name : {"p.wav", "y.wav", "y2.wav", "g2.wav", "g.wav", "5050.wav", "zali.wav"}) {
        EXPECT_EQ(testsupport::ReadFile(name),
                  testsupport::ReadFile(std::string(KORVELAN_SOUND_DIR) + "/" + name))
            << name << " differs from a fresh composition";
    }
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The delivered cue files: their encoding and lengths, and that the composer still writes exactly them.
#include "MediaTestSupport.h"

#include "platform/MediaPlayer.h"
#include "ui/SoundCues.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace {

struct Cue {
    const char* file;
    double minSeconds;
    double maxSeconds;
};

void PrintTo(const Cue& cue, std::ostream* os) {
    *os << cue.file;
}

class SoundAssets : public ::testing::TestWithParam<Cue> {};

TEST_P(SoundAssets, AreSmallSixteenBitPcmWavesOfTheirLength) {
    const std::string path = std::string(KORVELAN_SOUND_DIR) + "/" + GetParam().file;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    sf_close(file);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    const double seconds = static_cast<double>(info.frames) / info.samplerate;
    EXPECT_GE(seconds, GetParam().minSeconds);
    EXPECT_LE(seconds, GetParam().maxSeconds);
    EXPECT_LT(std::filesystem::file_size(path), 200u * 1024u);
}

TEST_P(SoundAssets, OpenThroughTheGamesNames) {
    mediatest::SoundFolder folder;
    platform::MediaPlayer player;
    ui::PlaySound(player, std::string("sound\\") + GetParam().file);
    EXPECT_TRUE(player.IsOpen());
    EXPECT_GT(player.Frames(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cues, SoundAssets,
                         ::testing::Values(Cue{"p.wav", 2.7, 3.3}, Cue{"y.wav", 0.5, 1.6},
                                           Cue{"y2.wav", 1.5, 3.0}, Cue{"g2.wav", 0.5, 1.6},
                                           Cue{"g.wav", 1.5, 3.0}, Cue{"5050.wav", 0.3, 1.0},
                                           Cue{"zali.wav", 1.7, 2.3}),
                         [](const auto& paramInfo) {
                             std::string name = paramInfo.param.file;
                             return "cue_" + name.substr(0, name.find('.'));
                         });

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

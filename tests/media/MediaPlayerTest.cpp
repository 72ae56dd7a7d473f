// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaTestSupport.h"

#include "platform/MediaPlayer.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using mediatest::SoundFolder;
using platform::MediaError;
using platform::MediaPlayer;
using testsupport::WriteFile;

// Writes a wave (or other libsndfile) file of the given format holding a rising ramp.
void WriteSound(const std::string& path, int format, int rate, int channels, sf_count_t frames) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<short> samples(static_cast<std::size_t>(frames * channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<short>(i % 2000) * 10;
    }
    EXPECT_EQ(sf_writef_short(file, samples.data(), frames), frames);
    sf_close(file);
}

struct OpenFault {
    const char* name;
    std::function<void()> arrange; // makes the working directory faulty for "sound\p.wav"
    std::string message;           // libsndfile's own text
};

void PrintTo(const OpenFault& fault, std::ostream* os) {
    *os << fault.name;
}

class MediaPlayerFaults : public ::testing::TestWithParam<OpenFault> {};

TEST_P(MediaPlayerFaults, RaiseLibsndfilesMessageAndLeaveThePlayerClosed) {
    testsupport::WorkingDirectory wd;
    GetParam().arrange();
    MediaPlayer player;
    player.SetFileName("sound\\p.wav");
    try {
        player.Open();
        FAIL() << "Open succeeded";
    } catch (const MediaError& e) {
        EXPECT_EQ(e.what(), GetParam().message);
    }
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(player.Frames(), 0);
    EXPECT_FALSE(player.IsPlaying());
}

// The first 36 bytes of a PCM wave header: RIFF, WAVE and a complete fmt chunk, but no data chunk.
std::string HeaderWithoutData() {
    const unsigned char bytes[] = {'R',  'I',  'F', 'F', 28,   0,    0, 0, 'W', 'A', 'V', 'E',
                                   'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   1,   0,
                                   0x22, 0x56, 0,   0,   0x44, 0xAC, 0, 0, 2,   0,   16,  0};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// libsndfile's own text after the file's name, as the player finds it in the game's folder.
const char* const kNoSuchFile = "sound/p.wav: System error : No such file or directory.";
const char* const kNotRecognised = "sound/p.wav: Format not recognised.";

INSTANTIATE_TEST_SUITE_P(
    OpenFaults, MediaPlayerFaults,
    ::testing::Values(
        OpenFault{"MissingFolder", [] {}, kNoSuchFile},
        OpenFault{"MissingFile", [] { std::filesystem::create_directory("sound"); }, kNoSuchFile},
        OpenFault{"FileWhereTheFolderShouldBe", [] { WriteFile("sound", "not a folder"); },
                  "sound/p.wav: System error : Not a directory."},
        OpenFault{"EmptyFile",
                  [] {
                      std::filesystem::create_directory("sound");
                      WriteFile("sound/p.wav", "");
                  },
                  kNotRecognised},
        OpenFault{"TextFile",
                  [] {
                      std::filesystem::create_directory("sound");
                      WriteFile("sound/p.wav", "1\r\nThis is a question file, not a sound.\r\n");
                  },
                  kNotRecognised},
        OpenFault{"FolderNamedLikeTheFile",
                  [] {
                      std::filesystem::create_directory("sound");
                      std::filesystem::create_directory("sound/p.wav");
                  },
                  kNotRecognised},
        OpenFault{"WaveWithoutData",
                  [] {
                      std::filesystem::create_directory("sound");
                      WriteFile("sound/p.wav", HeaderWithoutData());
                  },
                  "sound/p.wav: Error in WAV file. No 'data' chunk marker."},
        // Found under another letter case: the fault of the file that is there, not "no such file".
        OpenFault{"FaultyFileUnderAnotherCase",
                  [] {
                      std::filesystem::create_directory("Sound");
                      WriteFile("Sound/P.WAV", "RIFF");
                  },
                  kNotRecognised}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(MediaPlayer, OpensAndDecodesADeliveredCue) {
    SoundFolder folder;
    MediaPlayer player;
    EXPECT_FALSE(player.IsOpen());
    player.SetFileName("sound\\p.wav");
    player.Open();
    EXPECT_TRUE(player.IsOpen());
    EXPECT_FALSE(player.IsPlaying()); // opening alone plays nothing
    EXPECT_EQ(player.SampleRate(), 44100);
    EXPECT_EQ(player.Channels(), 1);
    // Three seconds, and the rest of its last blocks of ADPCM.
    EXPECT_GE(player.Frames(), 3 * 44100);
    EXPECT_LT(player.Frames(), 3 * 44100 + 2 * 2041);
    EXPECT_EQ(player.Length(), std::chrono::milliseconds(player.Frames() * 1000 / 44100));
    player.Close();
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(player.Frames(), 0);
    EXPECT_EQ(player.FileName(), "sound\\p.wav");
}

TEST(MediaPlayer, FindsFolderAndFileWithoutRegardToCase) {
    testsupport::WorkingDirectory wd;
    std::filesystem::create_directory("Sound");
    WriteSound("Sound/P.Wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 1000);
    MediaPlayer player;
    for (const char* name : {"sound\\p.wav", "SOUND/P.WAV"}) {
        player.SetFileName(name);
        player.Open();
        EXPECT_EQ(player.Frames(), 1000) << name;
    }
}

struct Format {
    const char* name;
    int format;
    int rate;
    int channels;
    sf_count_t frames;
};

void PrintTo(const Format& format, std::ostream* os) {
    *os << format.name;
}

class MediaPlayerFormats : public ::testing::TestWithParam<Format> {};

// Whatever the file's encoding, it is decoded whole and keeps its rate and channels.
TEST_P(MediaPlayerFormats, DecodeWholeFile) {
    testsupport::WorkingDirectory wd;
    const Format& f = GetParam();
    WriteSound("cue.wav", f.format, f.rate, f.channels, f.frames);
    MediaPlayer player;
    player.SetFileName("cue.wav");
    player.Open();
    EXPECT_EQ(player.Frames(), f.frames);
    EXPECT_EQ(player.SampleRate(), f.rate);
    EXPECT_EQ(player.Channels(), f.channels);
    EXPECT_EQ(player.Length(), std::chrono::milliseconds(f.frames * 1000 / f.rate));
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, MediaPlayerFormats,
    ::testing::Values(Format{"Pcm16Mono", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 22050},
                      Format{"Unsigned8Stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, 2, 12345},
                      Format{"FloatStereo", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 2, 50000},
                      // More than one read block, not a multiple of it.
                      Format{"LongPcm24", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 1, 100001},
                      Format{"NoFrames", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 0},
                      // More channels than a cue plays: mixed down, still the file's rate and length.
                      Format{"FourChannels", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 4, 3000}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A cue that fails after a good one leaves the player closed: the failed cue's step 1 released the old file.
TEST(PlaySound, FailedCueAfterAGoodOneLeavesThePlayerClosed) {
    SoundFolder folder;
    MediaPlayer player;
    platform::PlaySound(player, "sound\\y.wav");
    ASSERT_TRUE(player.IsOpen());
    std::filesystem::remove("sound/g.wav");
    EXPECT_THROW(platform::PlaySound(player, "sound\\g.wav"), MediaError);
    EXPECT_FALSE(player.IsOpen());
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.FileName(), "sound\\g.wav");
    // The next cue tries again from the start.
    platform::PlaySound(player, "sound\\y.wav");
    EXPECT_TRUE(player.IsOpen());
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/AppError.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class SoundOutput;

// Raised when a sound file cannot be opened or decoded; what() is the file's name in the game's folder and
// libsndfile's own description of the failure ("sound/p.wav: System error : No such file or directory.",
// "sound/p.wav: Format not recognised.", ...).
class MediaError : public base::AppError {
  public:
    using base::AppError::AppError;
};

// A hidden player of wave files: closed, or open on one file that it plays or has finished. The whole file is
// decoded into memory on Open; Play hands it to OpenAL as one buffer and returns at once, and OpenAL's own
// mixing thread plays it. The players of a program share one output device, and sound at the same time,
// mixed. The device is opened by the first cue that plays, or on a thread of its own ahead of it when a
// player is readied; it rests while no cue plays, and a cue started on it sounds within a few milliseconds.
//
// Without a sound device or server the players stay silent and report nothing; the program says so once on
// its standard error. A device that goes away while the program runs (the sound server restarting) is opened
// afresh by the next cue that plays, and each cue while it is gone tries again (2 to 3 ms). OpenAL Soft 1.19
// settles its back ends at its first use, though: a sound server that was not there when the program first
// opened its output is not found later in the same run.
//
// Every member is called on one thread, the user-interface thread; no event loop is needed.
class MediaPlayer {
  public:
    MediaPlayer();
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    // Stops any playing and releases the file and its decoded audio. Never fails; closing a closed player
    // does nothing. Guarantees: !IsOpen(), !IsPlaying(); the file name is kept.
    void Close() noexcept;

    // Sets the name that the next Open uses: a game file name relative to the working directory, folders
    // separated by a backslash or a slash ("sound\p.wav"), matched without regard to letter case.
    void SetFileName(std::string name);
    const std::string& FileName() const { return fileName_; }

    // Closes the player if it is open, then opens the file named by FileName() with libsndfile and decodes
    // all of it. Throws MediaError with the file's name and libsndfile's message when the file is missing (or
    // a folder of its name is), unreadable or no sound file libsndfile knows; the player then stays closed.
    // Guarantees on success: IsOpen(), Frames(), SampleRate() and Channels() describe the file, nothing plays
    // yet.
    void Open();

    // Plays the decoded audio from its beginning and returns at once; does nothing when the player is closed.
    // Opens the program's output device when it is not open yet or was lost (or waits for a readied one). A
    // failure to start (no device, no sound server) is ignored: the player stays open and silent.
    void Play() noexcept;

    // A cue is near (on this player or another): opens the program's output device on a thread of its own
    // when none is open or opening, and returns at once, so that the cue need not wait 10 to 60 ms for it.
    // The player holds the device from then on. A cue that comes while it still opens waits for the rest.
    void Ready() noexcept;

    bool IsOpen() const { return open_; }

    // True from a Play that reached the output until the cue has played to its end, or until Close.
    bool IsPlaying() const;

    // The decoded file: frames (one sample per channel each), frames per second, channels and length.
    std::int64_t Frames() const { return frames_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    std::chrono::milliseconds Length() const;

  private:
    void ReleaseOutput() noexcept;

    std::string fileName_;
    bool open_ = false;
    std::int64_t frames_ = 0;
    int sampleRate_ = 0;
    int channels_ = 0;
    int outputChannels_ = 0;              // 1 or 2: files of more channels are mixed down to mono
    std::vector<short> pcm_;              // interleaved signed 16-bit samples of outputChannels_
    std::shared_ptr<SoundOutput> output_; // the device this player's source and buffer belong to
    unsigned source_ = 0;                 // the player's OpenAL source, made on its first Play
    unsigned buffer_ = 0;                 // the open file's OpenAL buffer, made on its first Play
};

// Starts the cue file on player, the four steps of a cue: closes it (cutting off what it plays), sets the
// file name, opens the file and starts playing, returning at once. Throws MediaError when the file cannot be
// opened; the player then stays closed and nothing sounds. A failure to start playing is not reported.
void PlaySound(MediaPlayer& player, const std::string& file);

} // namespace platform

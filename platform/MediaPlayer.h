// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/AppError.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

namespace sound {
class Voice;
}
struct DecodedCue;

// Raised when a sound file cannot be opened or decoded; what() is the file's name in the game's folder and
// libsndfile's own description of the failure ("sound/p.wav: System error : No such file or directory.",
// "sound/p.wav: Format not recognised.", ...).
class MediaError : public base::AppError {
  public:
    using base::AppError::AppError;
};

// A hidden player of wave files: closed, or open on one file that it plays or has finished. A file is decoded
// into memory at its first Open and kept, decoded again only when it changes on disk (its size, time or
// inode); Play hands it to the program's sound output and returns at once. The output has a thread of its own
// that makes every call into OpenAL (SoundOutput.h), so no member ever waits for the sound device or server.
// The players of a program share one output device, and sound at the same time, mixed. The device opens at
// the first cue, or ahead of it when a player is readied; it rests while no cue plays, and a cue started on
// it sounds within a few milliseconds.
//
// Without a sound device or server the players stay silent and report nothing; the program says so once on
// its standard error. A device that goes away while the program runs (the sound server restarting or
// starting late) is opened afresh at the next cue, and each cue while it is gone tries again.
//
// Every member is called on one thread, the user-interface thread; no event loop is needed.
class MediaPlayer {
  public:
    MediaPlayer();
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    // Stops any playing and releases the file (its decoded audio stays kept for the next Open of it). Never
    // fails; closing a closed player does nothing. Guarantees: !IsOpen(), !IsPlaying(); the file name is
    // kept.
    void Close() noexcept;

    // Sets the name that the next Open uses: a game file name relative to the working directory, folders
    // separated by a backslash or a slash ("sound\p.wav"), matched without regard to letter case.
    void SetFileName(std::string name);
    const std::string& FileName() const { return fileName_; }

    // Closes the player if it is open, then opens the file named by FileName(): its kept audio when the file
    // is as it was, else decoded whole with libsndfile. Throws MediaError with the file's name and
    // libsndfile's message when the file is missing (or a folder of its name is), unreadable or no sound file
    // libsndfile knows; the player then stays closed. Guarantees on success: IsOpen(), Frames(), SampleRate()
    // and Channels() describe the file, nothing plays yet.
    void Open();

    // Hands the decoded audio to the output to play from its beginning, and returns at once; does nothing
    // when the player is closed. A failure to start (no device, no sound server, the output stuck in a
    // stalled server until the cue's moment had passed) is ignored: the player stays open and silent.
    void Play() noexcept;

    // A cue is near (on this player or another): the output opens its device now, when none is open, so that
    // the cue need not wait 10 to 60 ms for it. Returns at once. The player holds the device from then on.
    void Ready() noexcept;

    bool IsOpen() const { return open_; }

    // True from a Play until the cue, started, has played to its end, or until Close; false once the output
    // has dropped the cue (no device).
    bool IsPlaying() const;
    // Whether the output has dealt with this player's every Play, Close and Ready: started, stopped or
    // dropped its cue.
    bool IsSettled() const;

    // The decoded file: frames (one sample per channel each), frames per second, channels and length.
    std::int64_t Frames() const { return frames_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    std::chrono::milliseconds Length() const;

  private:
    sound::Voice& Voice();

    std::string fileName_;
    bool open_ = false;
    std::int64_t frames_ = 0;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::shared_ptr<const DecodedCue> cue_; // the open file's audio, shared with the kept copy
    std::unique_ptr<sound::Voice> voice_;   // the player's place on the output, from its first Play or Ready
};

// Starts the cue file on player, the four steps of a cue: closes it (cutting off what it plays), sets the
// file name, opens the file and starts playing, returning at once. Throws MediaError when the file cannot be
// opened; the player then stays closed and nothing sounds. A failure to start playing is not reported.
void PlaySound(MediaPlayer& player, const std::string& file);

// Sets in the environment what the sound libraries read there, each only when the player has not set it: the
// stream's names on the sound server (application "Korvelan 20.000", its icon, the role "game") and OpenAL's
// log level 0 (it would report a lost sound server on the terminal by itself). Call first thing in main,
// before any thread starts: the environment is no thread's to change while others may read it.
void PrepareSoundEnvironment();

} // namespace platform

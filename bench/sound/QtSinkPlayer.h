#pragma once

#include "platform/MediaPlayer.h"

#include <QByteArray>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

// The player as it was before OpenAL: libsndfile into Qt Multimedia's QAudioSink, one buffer larger than the
// cue. Kept for the side-by-side measurement only.
namespace oldpath {
using platform::MediaError;

namespace audio {
class Machinery;
class Stream;
} // namespace audio

// A hidden player of wave files: closed, or open on one file that it plays or has finished. The whole file is
// decoded into memory on Open, so that playing never touches the file system again and the cue's length is
// known exactly (frames / sample rate), independent of what the audio server reports.
//
// Every member runs on the thread that owns the player (the user-interface thread); a player needs a running
// Qt event loop for the sink to be fed and for a finished cue to release its stream.
class QtSinkPlayer {
  public:
    QtSinkPlayer();
    ~QtSinkPlayer();
    QtSinkPlayer(const QtSinkPlayer&) = delete;
    QtSinkPlayer& operator=(const QtSinkPlayer&) = delete;

    // Stops any playing and releases the file and its decoded audio. Never fails; closing a closed player
    // does nothing. Guarantees: !IsOpen(), !IsPlaying(); the file name is kept.
    void Close() noexcept;

    // Sets the name that the next Open uses: a game file name relative to the working directory, folders
    // separated by a backslash or a slash ("sound\p.wav"), matched without regard to letter case.
    void SetFileName(std::string name);
    const std::string& FileName() const { return fileName_; }

    // Closes the player if it is open, then opens the file named by FileName() with libsndfile and decodes
    // all of it. Throws MediaError with libsndfile's message when the file is missing (or a folder of its
    // name is), unreadable or no sound file libsndfile knows, and when the sound module cannot be loaded (the
    // first Open of any player loads it); the player then stays closed. Guarantees on success: IsOpen(),
    // Frames() and SampleRate() describe the file, nothing plays yet.
    void Open();

    // Requires: IsOpen(). Plays the decoded audio from its beginning on the default audio output and returns
    // at once. A failure to start (no audio device, no sound server) is ignored: the player stays open and
    // silent.
    void Play() noexcept;

    bool IsOpen() const { return open_; }

    // True from a Play that reached the audio output until the cue's length has passed, or until Close.
    bool IsPlaying() const;

    // The decoded file: frames (one sample per channel each), frames per second, channels and length.
    std::int64_t Frames() const { return frames_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    std::chrono::milliseconds Length() const;

    // Microseconds of audio the output has taken from this player since the last Play; 0 when it is not
    // playing through an output.
    std::int64_t ProcessedMicroseconds() const;

  private:
    void StopSink() noexcept;
    void Feed() noexcept;

    std::string fileName_;
    bool open_ = false;
    std::int64_t frames_ = 0;
    int sampleRate_ = 0;
    int channels_ = 0;
    QByteArray pcm_;                              // interleaved signed 16-bit samples in native byte order
    const audio::Machinery* machinery_ = nullptr; // set by the first successful Open
    std::unique_ptr<audio::Stream> stream_;       // the output while a cue sounds
    qsizetype fed_ = 0;                           // bytes of pcm_ handed to the output so far
    qsizetype padding_ = 0;                       // bytes of silence still to follow the cue
    std::chrono::steady_clock::time_point started_;
    QTimer feeder_;   // tops up the output's buffer while the cue lasts
    QTimer finished_; // releases the output stream once a cue has sounded to its end
};

} // namespace oldpath

#pragma once
// Kept for the side-by-side measurement only.

// The sound machinery behind MediaPlayer: decoding with libsndfile, output through Qt Multimedia. The program
// reaches it through this interface only, so that it can live in a module of its own (korvelan_audio) that is
// loaded with the first cue: Qt Multimedia, Qt Network, the sound server's client and libsndfile with its
// codecs then cost nothing at start. Programs that do not care link the same code in-process instead.
//
// Both sides are built from the same sources in the same build, so the interface is plain C++.

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <string>

namespace oldpath::audio {

// Changed whenever a type below changes shape, so that a module left from another build refuses to serve.
inline constexpr int kInterfaceVersion = 1;

// A whole sound file in memory.
struct Decoded {
    QByteArray pcm; // interleaved signed 16-bit samples in native byte order
    std::int64_t frames = 0;
    int sampleRate = 0;
    int channels = 0;
};

// One output stream on the default audio device, fed by pushing signed 16-bit samples. Destroying it stops
// the output and releases the stream on the server.
class Stream {
  public:
    virtual ~Stream() = default;
    // The buffer the output granted, and how much of it is free now (bytes).
    virtual qsizetype BufferSize() const = 0;
    virtual qsizetype BytesFree() const = 0;
    // Hands the output up to size bytes; returns how many it took, or -1 on failure.
    virtual qint64 Write(const char* data, qsizetype size) = 0;
    // True once the output has stopped, by error or for good.
    virtual bool Stopped() const = 0;
    // Microseconds of audio the output has taken since it started.
    virtual std::int64_t ProcessedMicroseconds() const = 0;
};

class Machinery {
  public:
    // Decodes all of the file at path (a file-system path, used as given). Returns true and fills sound, or
    // false with libsndfile's own description of the failure in error; sound is then left empty.
    virtual bool Decode(const std::string& path, Decoded& sound, std::string& error) const = 0;

    // Requires: sampleRate > 0, channels > 0. Starts an output stream of that format on the default audio
    // device, asking for a buffer of bufferBytes. Returns nullptr when no output could be started (no device,
    // no sound server); the failure is not reported further.
    virtual std::unique_ptr<Stream> Start(int sampleRate, int channels,
                                          qsizetype bufferBytes) const noexcept = 0;

  protected:
    ~Machinery() = default;
};

} // namespace oldpath::audio

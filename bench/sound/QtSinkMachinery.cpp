#include "QtSinkMachinery.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include <sndfile.h>

#include <vector>

namespace oldpath::audio {
namespace {

// Closes a libsndfile handle when it leaves scope, so that every failure path releases the file.
struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

class SinkStream final : public Stream {
  public:
    SinkStream(std::unique_ptr<QAudioSink> sink, QIODevice* output)
        : sink_(std::move(sink)), output_(output) {}
    ~SinkStream() override { sink_->stop(); }

    qsizetype BufferSize() const override { return sink_->bufferSize(); }
    qsizetype BytesFree() const override { return sink_->bytesFree(); }
    qint64 Write(const char* data, qsizetype size) override { return output_->write(data, size); }
    bool Stopped() const override { return sink_->state() == QAudio::StoppedState; }
    std::int64_t ProcessedMicroseconds() const override { return sink_->processedUSecs(); }

  private:
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* output_; // the sink's push device, owned by sink_
};

class QtSndfileMachinery final : public Machinery {
  public:
    bool Decode(const std::string& path, Decoded& sound, std::string& error) const override {
        sound = Decoded{};
        SF_INFO info{};
        SndFilePtr file(sf_open(path.c_str(), SFM_READ, &info));
        if (!file) {
            error = sf_strerror(nullptr);
            return false;
        }
        if (info.channels <= 0 || info.samplerate <= 0) {
            error = sf_error_number(SF_ERR_UNRECOGNISED_FORMAT);
            return false;
        }

        // Read in blocks rather than trusting the header's frame count for one allocation: a damaged header
        // may claim far more frames than the file holds.
        constexpr sf_count_t kBlockFrames = 4096;
        std::vector<short> block(static_cast<std::size_t>(kBlockFrames * info.channels));
        Decoded decoded;
        for (;;) {
            const sf_count_t got = sf_readf_short(file.get(), block.data(), kBlockFrames);
            if (got <= 0) {
                break;
            }
            decoded.pcm.append(
                reinterpret_cast<const char*>(block.data()),
                static_cast<qsizetype>(static_cast<std::size_t>(got * info.channels) * sizeof(short)));
            decoded.frames += got;
        }
        if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
            error = sf_strerror(file.get());
            return false;
        }
        decoded.sampleRate = info.samplerate;
        decoded.channels = info.channels;
        sound = std::move(decoded);
        return true;
    }

    std::unique_ptr<Stream> Start(int sampleRate, int channels,
                                  qsizetype bufferBytes) const noexcept override {
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(channels);
        format.setSampleFormat(QAudioFormat::Int16);

        // The default output is looked up at each cue, so that a device or server that comes later is used.
        auto sink = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
        sink->setBufferSize(bufferBytes);
        QIODevice* output = sink->start();
        // Without a server start() fails inside the call and emits nothing, so its error is read right here.
        if (output == nullptr || sink->error() != QAudio::NoError || sink->state() == QAudio::StoppedState) {
            sink->stop();
            return nullptr;
        }
        return std::make_unique<SinkStream>(std::move(sink), output);
    }
};

const QtSndfileMachinery machinery;

} // namespace

const Machinery& GetMachinery() {
    return machinery;
}

} // namespace oldpath::audio

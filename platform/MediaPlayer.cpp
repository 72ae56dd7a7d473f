#include "platform/MediaPlayer.h"

#include "platform/FileNames.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <sndfile.h>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// The least buffer asked of the output: at 50 ms or less the sink never leaves ActiveState.
constexpr std::chrono::milliseconds kMinSinkBuffer{250};

// How often the output's buffer is topped up: a fraction of the buffer, so that it never runs dry.
constexpr std::chrono::milliseconds kFeedInterval{10};

// How long after a cue's nominal end its output stream is released: the server still holds up to a buffer's
// worth of it, so releasing at the nominal end would clip the tail.
constexpr std::chrono::milliseconds kReleaseMargin{1000};

// Closes a libsndfile handle when it leaves scope, so that every failure path releases the file.
struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

std::string OpenPath(const std::string& name) {
    const ResolvedName resolved = ResolveFileName(name);
    if (resolved.status != ResolvedName::Status::FolderMissing) {
        return resolved.path;
    }
    // No folder of that name exists: hand libsndfile the name as a path anyway, so that the error it reports
    // is the system's own "No such file or directory" (or "Not a directory" where a file stands in its way).
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

} // namespace

MediaPlayer::MediaPlayer() {
    feeder_.setTimerType(Qt::PreciseTimer);
    feeder_.setInterval(kFeedInterval);
    QObject::connect(&feeder_, &QTimer::timeout, [this] { Feed(); });
    finished_.setSingleShot(true);
    finished_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&finished_, &QTimer::timeout, [this] { StopSink(); });
}

MediaPlayer::~MediaPlayer() {
    Close();
}

void MediaPlayer::StopSink() noexcept {
    feeder_.stop();
    finished_.stop();
    output_ = nullptr;
    if (sink_) {
        sink_->stop();
        sink_.reset();
    }
}

// Hands the output as much of the cue as its buffer takes, then a buffer's worth of silence. The buffer is
// asked big enough for the whole cue, because with PulseAudio Qt 6.4's sink may stop updating its free space
// once the first buffer has played, and a stream that must be topped up then stalls for good; a cue written
// at once cannot. The silence fills the buffer up to the server's start threshold even for a short cue.
void MediaPlayer::Feed() noexcept {
    if (output_ == nullptr) {
        return;
    }
    const qsizetype frameBytes = static_cast<qsizetype>(channels_ * sizeof(short));
    qsizetype room = sink_->bytesFree();
    room -= room % frameBytes;
    while (room > 0 && fed_ < pcm_.size()) {
        const qint64 wrote = output_->write(pcm_.constData() + fed_, std::min(room, pcm_.size() - fed_));
        if (wrote <= 0) {
            return;
        }
        fed_ += wrote;
        room -= wrote;
    }
    while (room > 0 && padding_ > 0) {
        static const QByteArray silence(4096, '\0');
        const qint64 wrote = output_->write(silence.constData(), std::min({room, padding_, silence.size()}));
        if (wrote <= 0) {
            return;
        }
        padding_ -= wrote;
        room -= wrote;
    }
    if (fed_ >= pcm_.size() && padding_ <= 0) {
        feeder_.stop();
    }
}

void MediaPlayer::Close() noexcept {
    StopSink();
    pcm_.clear();
    frames_ = 0;
    sampleRate_ = 0;
    channels_ = 0;
    open_ = false;
}

void MediaPlayer::SetFileName(std::string name) {
    fileName_ = std::move(name);
}

void MediaPlayer::Open() {
    Close();
    SF_INFO info{};
    SndFilePtr file(sf_open(OpenPath(fileName_).c_str(), SFM_READ, &info));
    if (!file) {
        throw MediaError(sf_strerror(nullptr));
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        throw MediaError(sf_error_number(SF_ERR_UNRECOGNISED_FORMAT));
    }

    // Read in blocks rather than trusting the header's frame count for one allocation: a damaged header may
    // claim far more frames than the file holds.
    constexpr sf_count_t kBlockFrames = 4096;
    std::vector<short> block(static_cast<std::size_t>(kBlockFrames * info.channels));
    QByteArray pcm;
    std::int64_t frames = 0;
    for (;;) {
        const sf_count_t got = sf_readf_short(file.get(), block.data(), kBlockFrames);
        if (got <= 0) {
            break;
        }
        pcm.append(reinterpret_cast<const char*>(block.data()),
                   static_cast<qsizetype>(got * info.channels * sizeof(short)));
        frames += got;
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        throw MediaError(sf_strerror(file.get()));
    }

    pcm_ = std::move(pcm);
    frames_ = frames;
    sampleRate_ = info.samplerate;
    channels_ = info.channels;
    open_ = true;
}

void MediaPlayer::Play() noexcept {
    if (!open_) {
        return;
    }
    StopSink();

    QAudioFormat format;
    format.setSampleRate(sampleRate_);
    format.setChannelCount(channels_);
    format.setSampleFormat(QAudioFormat::Int16);

    // The default output is looked up at each cue, so that a device or server that comes later is used.
    sink_ = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
    // The server grants about half of a large request, hence twice the cue and a second more.
    const qsizetype least = static_cast<qsizetype>(format.bytesForDuration(
        std::chrono::duration_cast<std::chrono::microseconds>(kMinSinkBuffer).count()));
    sink_->setBufferSize(
        std::max(least, 2 * pcm_.size() + static_cast<qsizetype>(format.bytesForDuration(1000000))));
    QIODevice* output = sink_->start();
    // Without a server start() fails inside the call and emits nothing, so its error is read right here.
    if (output == nullptr || sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
        StopSink();
        return;
    }
    output_ = output;
    fed_ = 0;
    const qsizetype frameBytes = static_cast<qsizetype>(channels_ * sizeof(short));
    padding_ = sink_->bufferSize() + frameBytes - sink_->bufferSize() % frameBytes;
    started_ = std::chrono::steady_clock::now();
    Feed();
    feeder_.start();
    // IdleState says nothing about the end of the cue (the server reports it late), so the end is computed.
    finished_.start(Length() + kReleaseMargin);
}

bool MediaPlayer::IsPlaying() const {
    return sink_ && sink_->state() != QAudio::StoppedState &&
           std::chrono::steady_clock::now() - started_ < Length();
}

std::chrono::milliseconds MediaPlayer::Length() const {
    if (sampleRate_ <= 0) {
        return std::chrono::milliseconds{0};
    }
    return std::chrono::milliseconds{frames_ * 1000 / sampleRate_};
}

std::int64_t MediaPlayer::ProcessedMicroseconds() const {
    return sink_ ? sink_->processedUSecs() : 0;
}

} // namespace platform

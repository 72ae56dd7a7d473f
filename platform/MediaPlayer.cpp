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

// The output's buffer: at 50 ms or less the sink never leaves ActiveState, so keep well above that.
constexpr std::chrono::milliseconds kSinkBuffer{250};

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
    finished_.setSingleShot(true);
    finished_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&finished_, &QTimer::timeout, [this] { StopSink(); });
}

MediaPlayer::~MediaPlayer() { Close(); }

void MediaPlayer::StopSink() noexcept {
    finished_.stop();
    if (sink_) {
        sink_->stop();
        sink_.reset();
    }
    source_.close();
}

void MediaPlayer::Close() noexcept {
    StopSink();
    source_.setData(QByteArray());
    pcm_.clear();
    frames_ = 0;
    sampleRate_ = 0;
    channels_ = 0;
    open_ = false;
}

void MediaPlayer::SetFileName(std::string name) { fileName_ = std::move(name); }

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
    source_.setData(pcm_);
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
    sink_->setBufferSize(static_cast<qsizetype>(format.bytesForDuration(
        std::chrono::duration_cast<std::chrono::microseconds>(kSinkBuffer).count())));
    source_.open(QIODevice::ReadOnly);
    sink_->start(&source_);
    // Without a server start() fails inside the call and emits nothing, so its error is read right here.
    if (sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
        StopSink();
        return;
    }
    started_ = std::chrono::steady_clock::now();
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

std::int64_t MediaPlayer::ProcessedMicroseconds() const { return sink_ ? sink_->processedUSecs() : 0; }

} // namespace platform

#include "QtSinkPlayer.h"

#include "QtSinkMachinery.h"
#include "platform/FileNames.h"

#include <algorithm>

namespace oldpath {
using platform::ResolvedName;
using platform::ResolveFileName;
namespace audio {
const Machinery& GetMachinery();
}
namespace {

// The least buffer asked of the output: at 50 ms or less the sink never leaves ActiveState.
constexpr std::chrono::milliseconds kMinSinkBuffer{250};

// How often the output's buffer is topped up: a fraction of the buffer, so that it never runs dry.
constexpr std::chrono::milliseconds kFeedInterval{10};

// How long after a cue's nominal end its output stream is released: the server still holds up to a buffer's
// worth of it, so releasing at the nominal end would clip the tail.
constexpr std::chrono::milliseconds kReleaseMargin{1000};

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

QtSinkPlayer::QtSinkPlayer() {
    feeder_.setTimerType(Qt::PreciseTimer);
    feeder_.setInterval(kFeedInterval);
    QObject::connect(&feeder_, &QTimer::timeout, [this] { Feed(); });
    finished_.setSingleShot(true);
    finished_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&finished_, &QTimer::timeout, [this] { StopSink(); });
}

QtSinkPlayer::~QtSinkPlayer() {
    Close();
}

void QtSinkPlayer::StopSink() noexcept {
    feeder_.stop();
    finished_.stop();
    stream_.reset();
}

// Hands the output as much of the cue as its buffer takes, then a buffer's worth of silence. The buffer is
// asked big enough for the whole cue, because with PulseAudio Qt 6.4's sink may stop updating its free space
// once the first buffer has played, and a stream that must be topped up then stalls for good; a cue written
// at once cannot. The silence fills the buffer up to the server's start threshold even for a short cue.
void QtSinkPlayer::Feed() noexcept {
    if (!stream_) {
        return;
    }
    const qsizetype frameBytes = static_cast<qsizetype>(static_cast<std::size_t>(channels_) * sizeof(short));
    qsizetype room = stream_->BytesFree();
    room -= room % frameBytes;
    while (room > 0 && fed_ < pcm_.size()) {
        const qint64 wrote = stream_->Write(pcm_.constData() + fed_, std::min(room, pcm_.size() - fed_));
        if (wrote <= 0) {
            return;
        }
        fed_ += wrote;
        room -= wrote;
    }
    while (room > 0 && padding_ > 0) {
        static const QByteArray silence(4096, '\0');
        const qint64 wrote = stream_->Write(silence.constData(), std::min({room, padding_, silence.size()}));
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

void QtSinkPlayer::Close() noexcept {
    StopSink();
    pcm_.clear();
    frames_ = 0;
    sampleRate_ = 0;
    channels_ = 0;
    open_ = false;
}

void QtSinkPlayer::SetFileName(std::string name) {
    fileName_ = std::move(name);
}

void QtSinkPlayer::Open() {
    Close();
    // The first Open of any player brings in the sound machinery; none of it is loaded before.
    const audio::Machinery& machinery = audio::GetMachinery();
    audio::Decoded sound;
    std::string error;
    if (!machinery.Decode(OpenPath(fileName_), sound, error)) {
        throw MediaError(error);
    }
    machinery_ = &machinery;
    pcm_ = std::move(sound.pcm);
    frames_ = sound.frames;
    sampleRate_ = sound.sampleRate;
    channels_ = sound.channels;
    open_ = true;
}

void QtSinkPlayer::Play() noexcept {
    if (!open_) {
        return;
    }
    StopSink();

    const qsizetype frameBytes = static_cast<qsizetype>(static_cast<std::size_t>(channels_) * sizeof(short));
    // Whole frames for a duration, rounded down, as the output counts them.
    const auto bytesFor = [&](std::chrono::microseconds duration) {
        return frameBytes * static_cast<qsizetype>(duration.count() * sampleRate_ / 1000000);
    };
    // The server grants about half of a large request, hence twice the cue and a second more.
    const qsizetype request =
        std::max(bytesFor(kMinSinkBuffer), 2 * pcm_.size() + bytesFor(std::chrono::seconds{1}));
    stream_ = machinery_->Start(sampleRate_, channels_, request);
    if (!stream_) {
        return;
    }
    fed_ = 0;
    padding_ = stream_->BufferSize() + frameBytes - stream_->BufferSize() % frameBytes;
    started_ = std::chrono::steady_clock::now();
    Feed();
    feeder_.start();
    // IdleState says nothing about the end of the cue (the server reports it late), so the end is computed.
    finished_.start(Length() + kReleaseMargin);
}

bool QtSinkPlayer::IsPlaying() const {
    return stream_ && !stream_->Stopped() && std::chrono::steady_clock::now() - started_ < Length();
}

std::chrono::milliseconds QtSinkPlayer::Length() const {
    if (sampleRate_ <= 0) {
        return std::chrono::milliseconds{0};
    }
    return std::chrono::milliseconds{frames_ * 1000 / sampleRate_};
}

std::int64_t QtSinkPlayer::ProcessedMicroseconds() const {
    return stream_ ? stream_->ProcessedMicroseconds() : 0;
}

} // namespace oldpath

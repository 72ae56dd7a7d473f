// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MediaPlayer.h"

#include "base/FileNames.h"

// The extensions used here (pausing the device) are declared only on request.
#define AL_ALEXT_PROTOTYPES
#include <al.h>
#include <alc.h>
#include <alext.h>
#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {
namespace {

// How long the output runs on after a cue's nominal end: the cue starts up to a mixing period late, and what
// the server still holds of it plays out.
constexpr std::chrono::milliseconds kRunMargin{200};

} // namespace

namespace {

// Points the standard error at /dev/null while it lives. Opening a device with no sound server makes the
// libraries below OpenAL (ALSA above all) print a dozen lines of their own, at every attempt.
class QuietStandardError {
  public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) {
            dup2(null, STDERR_FILENO);
        }
        if (null >= 0) {
            close(null);
        }
    }
    ~QuietStandardError() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;
};

// Sets the environment OpenAL reads at its first call, and takes it back afterwards: its log level 0, since
// it reports a lost sound server on the terminal by itself. What the player has set in the environment wins.
//
// OpenAL's own buffer settings stay (three periods of 1024 frames, some 70 ms): a cue started on the resting
// output is the first thing its stream holds whatever the buffer, and only one started while another plays
// waits behind it. Shorter buffers dropped out when the machine stalled: with every core busy, 17 ms (three
// periods of 256) left a gap in about one cue in 500, 70 ms in none of 6000.
class OpenAlEnvironment {
  public:
    OpenAlEnvironment() {
        if (std::getenv("ALSOFT_LOGLEVEL") == nullptr) {
            logLevel_ = setenv("ALSOFT_LOGLEVEL", "0", 1) == 0;
        }
    }
    ~OpenAlEnvironment() {
        if (logLevel_) {
            unsetenv("ALSOFT_LOGLEVEL");
        }
    }
    OpenAlEnvironment(const OpenAlEnvironment&) = delete;
    OpenAlEnvironment& operator=(const OpenAlEnvironment&) = delete;

  private:
    bool logLevel_ = false;
};

const ALCcontext* currentContext = nullptr; // what this program last made current

} // namespace

// The program's sound output: one OpenAL device with one context, shared by every player that has played on
// it or readied it. It closes when the last of them lets go of it.
//
// Opening it takes 10 to 60 ms (OpenAL probes its back ends and connects to the sound server twice), so it is
// opened on a thread of its own, the one that rests it afterwards: a player readies it when a cue is near,
// and the cue finds it open.
//
// OpenAL mixes without pause while its device runs, silence included, and a cue started on a running device
// waits behind the mixed silence the server already holds (up to its buffer). So the device rests while no
// cue plays: paused, and reset, which gives it a fresh, empty stream on the server. A cue started on a
// resting device is the first thing the new stream holds and sounds within 1 to 2 ms.
class SoundOutput {
  public:
    // The output cues play on, open: the latest one while it still works, else a new one, waiting for it to
    // open; nullptr when no device opens. Makes its context the current one.
    static std::shared_ptr<SoundOutput> Current() noexcept;
    // The latest output, open or opening, while it may still work; else a new one, opening: returns at once.
    // nullptr only when out of memory.
    static std::shared_ptr<SoundOutput> Readied() noexcept;

    explicit SoundOutput(bool firstOfProgram);
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Call only once Working() has said true.
    void MakeCurrent() const noexcept;

    // Starts the player's cue on its source, the buffer set: the device runs (resuming if it rested) until
    // the cue has had time to end, with a margin for what the server still holds of it. Never while the
    // device is being rested: a reset then would drop what was mixed of the cue's beginning.
    void Play(const MediaPlayer* player, ALuint source, std::chrono::milliseconds length) noexcept;
    // The player's cue is cut off: once no other cue plays, the device rests at once.
    void Stopped(const MediaPlayer* player) noexcept;

  private:
    // Waits until the thread has tried to open the device; true when it opened and is still connected.
    bool Working() noexcept;
    // Whether the thread has tried to open the device, without waiting.
    bool Tried() noexcept;
    void Run();
    void RestWhenIdle(std::unique_lock<std::mutex>& lock);
    void Rest() noexcept; // with the mutex held

    // Set for OpenAL's first call, taken back once it has been read, both on the user-interface thread.
    std::optional<OpenAlEnvironment> environment_;
    ALCdevice* device_ = nullptr; // both set once by the thread, before tried_
    ALCcontext* context_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool tried_ = false;
    std::map<const MediaPlayer*, std::chrono::steady_clock::time_point> playing_; // each player's cue end
    bool resting_ = false;
    bool ending_ = false;
    std::thread thread_; // opens the device, then rests it once the last cue has ended
};

SoundOutput::SoundOutput(bool firstOfProgram) {
    if (firstOfProgram) {
        // Set here, on the user-interface thread, as the environment is no thread's to change while others
        // read it.
        environment_.emplace();
    }
    thread_ = std::thread([this] { Run(); });
}

SoundOutput::~SoundOutput() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
    if (context_ != nullptr) {
        if (currentContext == context_) {
            alcMakeContextCurrent(nullptr);
            currentContext = nullptr;
        }
        alcDestroyContext(context_);
    }
    if (device_ != nullptr) {
        alcCloseDevice(device_);
    }
}

void SoundOutput::MakeCurrent() const noexcept {
    if (currentContext != context_ && alcMakeContextCurrent(context_)) {
        currentContext = context_;
    }
}

bool SoundOutput::Tried() noexcept {
    std::lock_guard lock(mutex_);
    return tried_;
}

bool SoundOutput::Working() noexcept {
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return tried_; });
    }
    environment_.reset(); // OpenAL has read it by now
    if (context_ == nullptr) {
        return false;
    }
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
    return connected == ALC_TRUE;
}

void SoundOutput::Play(const MediaPlayer* player, ALuint source, std::chrono::milliseconds length) noexcept {
    std::lock_guard lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    playing_.erase(player);
    std::erase_if(playing_, [now](const auto& cue) { return cue.second <= now; });
    if (!resting_ && playing_.empty()) {
        // The cue this player cut off a moment ago was the last one, and the thread has not rested the device
        // yet: rested here, the cue need not wait behind what the server still holds of the one cut off.
        Rest();
    }
    // Started before the device resumes, so that a resting device's new stream begins with the cue.
    alSourcePlay(source);
    if (resting_) {
        alcDeviceResumeSOFT(device_);
        resting_ = false;
    }
    try {
        playing_[player] = std::chrono::steady_clock::now() + length + kRunMargin;
    } catch (...) {
        // Out of memory: the device then rests with the other players' cues, cutting this one short.
    }
    changed_.notify_all();
}

void SoundOutput::Stopped(const MediaPlayer* player) noexcept {
    std::lock_guard lock(mutex_);
    if (playing_.erase(player) != 0) {
        changed_.notify_all();
    }
}

void SoundOutput::Run() {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    {
        // The libraries below OpenAL (ALSA above all) print a dozen lines of their own when no sound server
        // answers. What the program prints meanwhile, on any thread, is lost with them.
        QuietStandardError quiet;
        device = alcOpenDevice(nullptr);
        context = device != nullptr ? alcCreateContext(device, nullptr) : nullptr;
    }
    if (context == nullptr && device != nullptr) {
        alcCloseDevice(device);
        device = nullptr;
    }
    std::unique_lock lock(mutex_);
    device_ = device;
    context_ = context;
    tried_ = true;
    changed_.notify_all();
    if (context_ != nullptr) {
        RestWhenIdle(lock);
    }
}

void SoundOutput::RestWhenIdle(std::unique_lock<std::mutex>& lock) {
    while (!ending_) {
        const auto now = std::chrono::steady_clock::now();
        std::erase_if(playing_, [now](const auto& cue) { return cue.second <= now; });
        if (resting_) {
            changed_.wait(lock);
        } else if (!playing_.empty()) {
            const auto last =
                std::max_element(playing_.begin(), playing_.end(), [](const auto& a, const auto& b) {
                    return a.second < b.second;
                })->second;
            changed_.wait_until(lock, last);
        } else {
            Rest();
        }
    }
}

void SoundOutput::Rest() noexcept {
    // Resetting drops the silence the server holds, so that the next cue is heard at once.
    alcDevicePauseSOFT(device_);
    alcResetDeviceSOFT(device_, nullptr);
    resting_ = true;
}

namespace {

std::weak_ptr<SoundOutput> latestOutput; // the output opened or being opened last

// A new output, opening on its own thread; nullptr when out of memory or threads.
std::shared_ptr<SoundOutput> OpenOutput() noexcept {
    static bool firstOfProgram = true;
    try {
        auto output = std::make_shared<SoundOutput>(firstOfProgram);
        firstOfProgram = false;
        latestOutput = output;
        return output;
    } catch (...) {
        return nullptr;
    }
}

} // namespace

std::shared_ptr<SoundOutput> SoundOutput::Readied() noexcept {
    if (auto output = latestOutput.lock(); output && (!output->Tried() || output->Working())) {
        return output;
    }
    return OpenOutput();
}

std::shared_ptr<SoundOutput> SoundOutput::Current() noexcept {
    static bool toldSilent = false;
    std::shared_ptr<SoundOutput> output = latestOutput.lock();
    // None has been opened yet, or the one there was did not open or is lost: the server went away. A lost
    // device never comes back in OpenAL, so a new one is opened; the players of the old one release it at
    // their next cue.
    if (!output || !output->Working()) {
        output = OpenOutput();
        if (!output || !output->Working()) {
            if (!toldSilent) {
                toldSilent = true;
                std::fputs("No sound device or sound server answers: the game plays without sound.\n",
                           stderr);
            }
            return nullptr;
        }
    }
    output->MakeCurrent();
    return output;
}

namespace {

// Closes a libsndfile handle when it leaves scope, so that every failure path releases the file.
struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

// The path handed to libsndfile, relative to the working directory.
std::string OpenPath(const std::string& name) {
    const base::ResolvedName resolved = base::ResolveFileName(name);
    if (resolved.status != base::ResolvedName::Status::FolderMissing) {
        return resolved.path;
    }
    // No folder of that name exists: hand libsndfile the name as a path anyway, so that the error it reports
    // is the system's own "No such file or directory" (or "Not a directory" where a file stands in its way).
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The file's name as the player finds it in the game's folder: its folders separated by a slash.
std::string ShownName(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// The library's text says what went wrong, the name which of the game's files to restore.
[[noreturn]] void Fail(const std::string& name, const char* description) {
    throw MediaError(ShownName(name) + ": " + description);
}

} // namespace

MediaPlayer::MediaPlayer() = default;

MediaPlayer::~MediaPlayer() {
    Close();
    ReleaseOutput();
}

void MediaPlayer::ReleaseOutput() noexcept {
    if (!output_) {
        return;
    }
    if (source_ != 0 || buffer_ != 0) { // else the output may still be opening
        output_->MakeCurrent();
    }
    if (source_ != 0) {
        alSourceStop(source_);
        alDeleteSources(1, &source_);
        source_ = 0;
    }
    output_->Stopped(this);
    if (buffer_ != 0) {
        alDeleteBuffers(1, &buffer_);
        buffer_ = 0;
    }
    output_.reset();
}

void MediaPlayer::Close() noexcept {
    if (output_) {
        if (source_ != 0 || buffer_ != 0) { // else the output may still be opening
            output_->MakeCurrent();
        }
        if (source_ != 0) {
            alSourceStop(source_);
            alSourcei(source_, AL_BUFFER, 0);
        }
        output_->Stopped(this);
        if (buffer_ != 0) {
            alDeleteBuffers(1, &buffer_);
            buffer_ = 0;
        }
    }
    pcm_.clear();
    pcm_.shrink_to_fit();
    frames_ = 0;
    sampleRate_ = 0;
    channels_ = 0;
    outputChannels_ = 0;
    open_ = false;
}

void MediaPlayer::SetFileName(std::string name) {
    fileName_ = std::move(name);
}

void MediaPlayer::Open() {
    Close();
    const std::string path = OpenPath(fileName_);
    SF_INFO info{};
    SndFilePtr file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        Fail(fileName_, sf_strerror(nullptr));
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        Fail(fileName_, sf_error_number(SF_ERR_UNRECOGNISED_FORMAT));
    }

    // Read in blocks rather than trusting the header's frame count for one allocation: a damaged header may
    // claim far more frames than the file holds.
    const int outputChannels = info.channels <= 2 ? info.channels : 1;
    constexpr sf_count_t kBlockFrames = 4096;
    std::vector<short> block(static_cast<std::size_t>(kBlockFrames * info.channels));
    std::vector<short> pcm;
    std::int64_t frames = 0;
    for (;;) {
        const sf_count_t got = sf_readf_short(file.get(), block.data(), kBlockFrames);
        if (got <= 0) {
            break;
        }
        if (outputChannels == info.channels) {
            pcm.insert(pcm.end(), block.begin(), block.begin() + got * info.channels);
        } else {
            // More channels than a cue needs: their average, in the middle.
            for (sf_count_t f = 0; f < got; ++f) {
                int sum = 0;
                for (int c = 0; c < info.channels; ++c) {
                    sum += block[static_cast<std::size_t>(f * info.channels + c)];
                }
                pcm.push_back(static_cast<short>(sum / info.channels));
            }
        }
        frames += got;
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        Fail(fileName_, sf_strerror(file.get()));
    }
    pcm_ = std::move(pcm);
    frames_ = frames;
    sampleRate_ = info.samplerate;
    channels_ = info.channels;
    outputChannels_ = outputChannels;
    open_ = true;
}

void MediaPlayer::Ready() noexcept {
    std::shared_ptr<SoundOutput> output = SoundOutput::Readied();
    if (output != output_) {
        ReleaseOutput();
        output_ = std::move(output);
    }
}

void MediaPlayer::Play() noexcept {
    if (!open_) {
        return;
    }
    std::shared_ptr<SoundOutput> output = SoundOutput::Current();
    if (output != output_) {
        ReleaseOutput();
        output_ = std::move(output);
    }
    if (!output_) {
        return;
    }
    output_->MakeCurrent();
    alGetError();
    if (source_ == 0) {
        alGenSources(1, &source_);
        if (alGetError() != AL_NO_ERROR) {
            source_ = 0;
            return;
        }
        // Heard as it is, in the middle: no position, no distance.
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source_, AL_POSITION, 0.0F, 0.0F, 0.0F);
        alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0F);
    }
    alSourceStop(source_);
    if (buffer_ == 0) {
        alGenBuffers(1, &buffer_);
        if (alGetError() != AL_NO_ERROR) {
            buffer_ = 0;
            return;
        }
        alBufferData(buffer_, outputChannels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm_.data(),
                     static_cast<ALsizei>(pcm_.size() * sizeof(short)), sampleRate_);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer_);
            buffer_ = 0;
            return;
        }
    }
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
    output_->Play(this, source_, Length());
}

bool MediaPlayer::IsPlaying() const {
    if (!output_ || source_ == 0 || buffer_ == 0) {
        return false;
    }
    output_->MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

std::chrono::milliseconds MediaPlayer::Length() const {
    if (sampleRate_ <= 0) {
        return std::chrono::milliseconds{0};
    }
    return std::chrono::milliseconds{frames_ * 1000 / sampleRate_};
}

void PlaySound(MediaPlayer& player, const std::string& file) {
    player.Close();
    player.SetFileName(file);
    player.Open();
    player.Play();
}

} // namespace platform

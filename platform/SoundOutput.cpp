// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SoundOutput.h"

// The extensions used here (pausing the device) are declared only on request.
#define AL_ALEXT_PROTOTYPES
#include <al.h>
#include <alc.h>
#include <alext.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace platform::sound {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A cue that waited longer than this for the thread (stuck in a stalled server) comes too late to mark its
// moment: it is dropped.
constexpr auto kLate = 500ms;
// How long the device runs on after a cue's end before it rests: the cue starts up to a mixing period late,
// and what the server still holds of it plays out.
constexpr auto kRunOn = 200ms;
// How long the program's end waits for the thread to close the device before it ends without it.
constexpr auto kClosingAtExit = 500ms;

std::int64_t Ticks(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// ALSA's own hooks, from the copy of libasound that OpenAL's ALSA back end uses: its error printer, which
// says a dozen lines at every device that does not open, and its configuration, which is read once and so
// keeps the sound server that was (not) running then. Loaded on the thread, at its start: a program without
// libasound has none.
struct Alsa {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    int (*setErrorHandler)(Handler) = nullptr;
    int (*forgetConfiguration)() = nullptr;

    static void Quiet(const char*, int, const char*, int, const char*, ...) {}

    Alsa() {
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return;
        }
        setErrorHandler = reinterpret_cast<int (*)(Handler)>(dlsym(library, "snd_lib_error_set_handler"));
        forgetConfiguration = reinterpret_cast<int (*)()>(dlsym(library, "snd_config_update_free_global"));
        if (setErrorHandler != nullptr) {
            setErrorHandler(&Quiet);
        }
    }
};

struct Request {
    enum class Kind { Play, Stop, Ready, Leave };
    Kind kind;
    std::shared_ptr<PlayerState> player;
    std::shared_ptr<const DecodedCue> cue;
    Clock::time_point asked;
    std::uint64_t number;
};

// What the thread keeps of a voice: its OpenAL source and the cue on it.
struct Source {
    ALuint name = 0;
    std::shared_ptr<const DecodedCue> cue;
    Clock::time_point endsAt{};
};

class Output {
  public:
    static Output& Get() {
        // Never destroyed: its thread may still be inside OpenAL when the program ends.
        static Output* const output = new Output;
        return *output;
    }

    void Join() {
        std::lock_guard lock(mutex_);
        ++voices_;
    }

    // Hands the thread a request; the voice's earlier one still waiting is replaced, as this one undoes it.
    void Ask(Request::Kind kind, const std::shared_ptr<PlayerState>& player,
             std::shared_ptr<const DecodedCue> cue = nullptr) noexcept {
        try {
            std::lock_guard lock(mutex_);
            const auto same = std::find_if(requests_.begin(), requests_.end(),
                                           [&](const Request& r) { return r.player == player; });
            if (kind == Request::Kind::Ready && same != requests_.end()) {
                return; // what waits opens the device as well
            }
            const std::uint64_t number = ++player->asked;
            player->askedToPlay = kind == Request::Kind::Play;
            if (kind == Request::Kind::Leave) {
                --voices_;
            }
            Request request{kind, player, std::move(cue), Clock::now(), number};
            if (same != requests_.end() && same->kind != Request::Kind::Leave) {
                *same = std::move(request);
            } else {
                requests_.push_back(std::move(request));
            }
            StartThread();
        } catch (...) {
            player->handled = player->asked.load(); // out of memory or threads: the request is dropped
            return;
        }
        wake_.notify_one();
    }

    ThreadState State() noexcept {
        std::lock_guard lock(mutex_);
        return {busy_, rounds_};
    }

  private:
    Output() = default;

    void StartThread() { // with the mutex held
        if (started_) {
            return;
        }
        std::thread([this] { Run(); }).detach();
        started_ = true;
        on_exit(&Output::AtExit, this);
    }

    // The program ends: the thread closes the device, unless it is stuck in a stalled server; then the
    // program ends without waiting for it, and without the libraries' own clean-up, which would wait too.
    static void AtExit(int status, void* self) {
        Output& output = *static_cast<Output*>(self);
        std::unique_lock lock(output.mutex_);
        output.ending_ = true;
        output.wake_.notify_one();
        if (!output.done_.wait_for(lock, kClosingAtExit, [&] { return output.finished_; })) {
            std::fflush(nullptr);
            _exit(status);
        }
    }

    void Run() {
        const Alsa alsa;
        std::unique_lock lock(mutex_);
        for (;;) {
            if (requests_.empty() && !ending_) {
                const std::optional<Clock::time_point> rest = RestAt();
                if (rest) {
                    wake_.wait_until(lock, *rest);
                } else {
                    wake_.wait(lock);
                }
            }
            std::vector<Request> requests;
            requests.swap(requests_);
            const bool ending = ending_;
            const bool alone = voices_ == 0;
            busy_ = true;
            ++rounds_;
            lock.unlock();

            for (Request& r : requests) {
                Handle(r, alsa);
            }
            if (device_ != nullptr && (ending || alone || !Connected())) {
                Close();
            } else if (device_ != nullptr && !resting_ && Clock::now() >= RestAt().value_or(Clock::now())) {
                Rest();
            }
            Prune();

            lock.lock();
            busy_ = false;
            if (ending) {
                finished_ = true;
                done_.notify_all();
                return;
            }
        }
    }

    void Handle(Request& r, const Alsa& alsa) {
        PlayerState& player = *r.player;
        switch (r.kind) {
        case Request::Kind::Play:
            // Late once the device is open, after the server took its time or refused it for a while.
            if (Clock::now() - r.asked <= kLate && Open(alsa) && Clock::now() - r.asked <= kLate) {
                Start(player, r.cue, r.asked);
            } else {
                player.sounding = false;
            }
            break;
        case Request::Kind::Stop:
            Silence(player);
            break;
        case Request::Kind::Ready:
            Open(alsa);
            break;
        case Request::Kind::Leave:
            Silence(player);
            if (const auto it = sources_.find(&player); it != sources_.end()) {
                if (it->second.name != 0 && device_ != nullptr) {
                    alDeleteSources(1, &it->second.name);
                }
                sources_.erase(it);
            }
            break;
        }
        player.handled = r.number;
    }

    // The device open and its context current; opened when there is none (the first cue, or the sound
    // server went away and may be back). A server refuses a connection while its queue of those not yet
    // taken is full (PulseAudio's holds five), as when many programs connect at once at a session's start:
    // an opening that fails where the output was not known to be silent is tried again, a few times
    // within a third of a second. Once silent, it is tried once a cue.
    bool Open(const Alsa& alsa) {
        if (device_ != nullptr && !Connected()) {
            Close(); // the server went away: it may be back by now
        }
        if (device_ != nullptr) {
            return true;
        }
        constexpr std::chrono::milliseconds kPauses[] = {20ms, 40ms, 80ms, 160ms};
        bool opened = OpenOnce(alsa);
        for (std::size_t i = 0; !opened && !failed_ && i < std::size(kPauses); ++i) {
            std::this_thread::sleep_for(kPauses[i]);
            opened = OpenOnce(alsa, true);
        }
        if (!opened) {
            if (!toldSilent_) {
                toldSilent_ = true;
                std::fputs("No sound device or sound server answers: the game plays without sound.\n",
                           stderr);
            }
            failed_ = true;
            return false;
        }
        failed_ = false;
        resting_ = false;
        return true;
    }

    bool OpenOnce(const Alsa& alsa, bool again = false) {
        if ((failed_ || again) && alsa.forgetConfiguration != nullptr) {
            // ALSA reads its configuration afresh: its default device is the sound server's once one runs
            // and answers.
            alsa.forgetConfiguration();
        }
        device_ = alcOpenDevice(nullptr);
        context_ = device_ != nullptr ? alcCreateContext(device_, nullptr) : nullptr;
        if (context_ != nullptr && alcMakeContextCurrent(context_)) {
            return true;
        }
        if (context_ != nullptr) {
            alcDestroyContext(context_);
            context_ = nullptr;
        }
        if (device_ != nullptr) {
            alcCloseDevice(device_);
            device_ = nullptr;
        }
        return false;
    }

    bool Connected() {
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
        return connected == ALC_TRUE;
    }

    void Start(PlayerState& player, const std::shared_ptr<const DecodedCue>& cue, Clock::time_point asked) {
        player.sounding = false;
        Source& source = sources_[&player];
        alGetError();
        if (source.name == 0) {
            alGenSources(1, &source.name);
            if (alGetError() != AL_NO_ERROR) {
                source.name = 0;
                return;
            }
            // Heard as it is: no position, no distance.
            alSourcei(source.name, AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcef(source.name, AL_ROLLOFF_FACTOR, 0.0F);
        }
        const ALuint buffer = BufferOf(cue);
        if (buffer == 0) {
            return;
        }
        alSourceStop(source.name);
        source.cue.reset();
        const auto now = Clock::now();
        const bool othersPlay = std::any_of(sources_.begin(), sources_.end(), [&](const auto& s) {
            return s.first != &player && s.second.cue && s.second.endsAt > now;
        });
        if (!resting_ && !othersPlay) {
            // The cue it cut off was the last one playing: rested now, the new cue need not wait behind what
            // the server still holds of that one.
            Rest();
            if (Clock::now() - asked > kLate) {
                return; // the server stalled the rest
            }
        }
        alSourcei(source.name, AL_BUFFER, static_cast<ALint>(buffer));
        // Started before the device resumes, so that a resting device's new stream begins with the cue.
        alSourcePlay(source.name);
        if (resting_) {
            alcDeviceResumeSOFT(device_);
            resting_ = false;
        }
        source.cue = cue;
        source.endsAt = Clock::now() + cue->length;
        player.endsAt = Ticks(source.endsAt);
        player.sounding = true;
    }

    void Silence(PlayerState& player) {
        player.sounding = false;
        const auto it = sources_.find(&player);
        if (it == sources_.end() || it->second.name == 0 || device_ == nullptr) {
            return;
        }
        alSourceStop(it->second.name);
        alSourcei(it->second.name, AL_BUFFER, 0);
        it->second.cue.reset();
    }

    // OpenAL mixes without pause while its device runs, silence included, and a cue started on a running
    // device waits behind the silence the server already holds. So the device rests while no cue plays:
    // paused, and reset, which gives it a fresh, empty stream; a cue started on it sounds at once.
    void Rest() {
        alcDevicePauseSOFT(device_);
        alcResetDeviceSOFT(device_, nullptr);
        resting_ = true;
    }

    // When the running device is to rest: once the last cue has ended and run on; none while it rests.
    std::optional<Clock::time_point> RestAt() const {
        if (device_ == nullptr || resting_) {
            return std::nullopt;
        }
        Clock::time_point last{};
        for (const auto& [player, source] : sources_) {
            if (source.cue) {
                last = std::max(last, source.endsAt);
            }
        }
        return last + kRunOn;
    }

    // Each cue's buffer, made at its first play and kept while the cue is.
    ALuint BufferOf(const std::shared_ptr<const DecodedCue>& cue) {
        if (const auto it = buffers_.find(cue.get()); it != buffers_.end()) {
            return it->second.second;
        }
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) {
            return 0;
        }
        alBufferData(buffer, AL_FORMAT_STEREO16, cue->stereo.data(),
                     static_cast<ALsizei>(cue->stereo.size() * sizeof(short)), cue->rate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers_.emplace(cue.get(), std::make_pair(cue, buffer));
        return buffer;
    }

    // The buffers of cues that no player and no source holds any more (their file changed, or was dropped).
    void Prune() {
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.first.use_count() == 1) {
                if (device_ != nullptr) {
                    alDeleteBuffers(1, &it->second.second);
                }
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void Close() {
        for (auto& [player, source] : sources_) {
            if (source.name != 0) {
                alDeleteSources(1, &source.name);
            }
            source = Source{};
            player->sounding = false;
        }
        for (auto& [cue, buffer] : buffers_) {
            alDeleteBuffers(1, &buffer.second);
        }
        buffers_.clear();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
        context_ = nullptr;
        device_ = nullptr;
    }

    // Shared with the user-interface thread, under the mutex.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<Request> requests_;
    int voices_ = 0;
    bool started_ = false;
    bool ending_ = false;
    bool finished_ = false;
    bool busy_ = false;
    std::uint64_t rounds_ = 0;

    // The thread's own.
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool resting_ = false;
    bool failed_ = false;
    bool toldSilent_ = false;
    std::map<PlayerState*, Source> sources_;
    std::map<const DecodedCue*, std::pair<std::shared_ptr<const DecodedCue>, ALuint>> buffers_;
};

} // namespace

Voice::Voice() : state_(std::make_shared<PlayerState>()) {
    Output::Get().Join();
}

Voice::~Voice() {
    Output::Get().Ask(Request::Kind::Leave, state_);
}

void Voice::Play(std::shared_ptr<const DecodedCue> cue) noexcept {
    Output::Get().Ask(Request::Kind::Play, state_, std::move(cue));
}

void Voice::Stop() noexcept {
    Output::Get().Ask(Request::Kind::Stop, state_);
}

void Voice::Ready() noexcept {
    Output::Get().Ask(Request::Kind::Ready, state_);
}

bool Voice::Playing() const noexcept {
    if (!Settled()) {
        return state_->askedToPlay;
    }
    return state_->sounding && Ticks(Clock::now()) < state_->endsAt;
}

bool Voice::Settled() const noexcept {
    return state_->handled == state_->asked;
}

ThreadState OutputThreadState() noexcept {
    return Output::Get().State();
}

} // namespace platform::sound

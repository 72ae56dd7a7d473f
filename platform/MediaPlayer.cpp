// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MediaPlayer.h"

#include "base/FileNames.h"
#include "platform/SoundOutput.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <list>

namespace platform {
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

// The cues decoded so far, each with what its file was when decoded: the game plays seven files over and
// over, and decoding one took 0.5 to 3 ms of the cue's way to the speaker. A few more than the game's seven,
// the oldest let go first.
class KeptCues {
  public:
    struct Kept {
        std::string path;
        struct stat file;
        std::shared_ptr<const DecodedCue> cue;
        int channels;
    };

    const Kept* Find(const std::string& path, const struct stat& file) {
        const auto it =
            std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.path == path; });
        if (it == kept_.end()) {
            return nullptr;
        }
        if (!Same(it->file, file)) {
            kept_.erase(it);
            return nullptr;
        }
        kept_.splice(kept_.begin(), kept_, it);
        return &kept_.front();
    }

    void Keep(Kept kept) {
        kept_.push_front(std::move(kept));
        if (kept_.size() > kMost) {
            kept_.pop_back();
        }
    }

  private:
    static constexpr std::size_t kMost = 16;

    static bool Same(const struct stat& a, const struct stat& b) {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
               a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
    }

    std::list<Kept> kept_;
};

KeptCues& Kept() {
    static KeptCues kept; // the user-interface thread's alone, as every member of the players
    return kept;
}

} // namespace

MediaPlayer::MediaPlayer() = default;

MediaPlayer::~MediaPlayer() = default;

sound::Voice& MediaPlayer::Voice() {
    if (!voice_) {
        voice_ = std::make_unique<sound::Voice>();
    }
    return *voice_;
}

void MediaPlayer::Close() noexcept {
    if (voice_ && open_) {
        voice_->Stop();
    }
    cue_.reset();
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
    const std::string path = OpenPath(fileName_);
    struct stat before {};
    const bool regular = stat(path.c_str(), &before) == 0 && S_ISREG(before.st_mode);
    if (regular) {
        if (const KeptCues::Kept* kept = Kept().Find(path, before)) {
            cue_ = kept->cue;
            channels_ = kept->channels;
            sampleRate_ = cue_->rate;
            frames_ = static_cast<std::int64_t>(cue_->stereo.size() / 2);
            open_ = true;
            return;
        }
    }
    SF_INFO info{};
    SndFilePtr file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        Fail(fileName_, sf_strerror(nullptr));
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        Fail(fileName_, sf_error_number(SF_ERR_UNRECOGNISED_FORMAT));
    }

    // Read in blocks rather than trusting the header's frame count for one allocation: a damaged header may
    // claim far more frames than the file holds. Every cue plays as stereo: a mono file (or one of more
    // channels, mixed down) with the same sample on both sides.
    constexpr sf_count_t kBlockFrames = 4096;
    std::vector<short> block(static_cast<std::size_t>(kBlockFrames * info.channels));
    auto cue = std::make_shared<DecodedCue>();
    for (;;) {
        const sf_count_t got = sf_readf_short(file.get(), block.data(), kBlockFrames);
        if (got <= 0) {
            break;
        }
        for (sf_count_t f = 0; f < got; ++f) {
            const short* frame = block.data() + f * info.channels;
            if (info.channels == 2) {
                cue->stereo.push_back(frame[0]);
                cue->stereo.push_back(frame[1]);
            } else {
                int sum = 0;
                for (int c = 0; c < info.channels; ++c) {
                    sum += frame[c];
                }
                const short middle = static_cast<short>(sum / info.channels);
                cue->stereo.push_back(middle);
                cue->stereo.push_back(middle);
            }
        }
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        Fail(fileName_, sf_strerror(file.get()));
    }
    cue->rate = info.samplerate;
    frames_ = static_cast<std::int64_t>(cue->stereo.size() / 2);
    cue->length = std::chrono::nanoseconds(frames_ * 1'000'000'000LL / info.samplerate);
    sampleRate_ = info.samplerate;
    channels_ = info.channels;
    cue_ = std::move(cue);
    open_ = true;
    struct stat after {};
    if (regular && stat(path.c_str(), &after) == 0 && after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
        after.st_mtim.tv_nsec == before.st_mtim.tv_nsec && after.st_size == before.st_size) {
        try {
            Kept().Keep({path, before, cue_, channels_});
        } catch (...) {
            // Out of memory: the next Open decodes it again.
        }
    }
}

void MediaPlayer::Ready() noexcept {
    try {
        Voice().Ready();
    } catch (...) {
        // Out of memory: the cue opens the device itself.
    }
}

void MediaPlayer::Play() noexcept {
    if (!open_) {
        return;
    }
    try {
        Voice().Play(cue_);
    } catch (...) {
        // Out of memory: the cue stays silent.
    }
}

bool MediaPlayer::IsPlaying() const {
    return open_ && voice_ && voice_->Playing();
}

bool MediaPlayer::IsSettled() const {
    return !voice_ || voice_->Settled();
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

namespace {

// Whether the player's environment already names the stream property `key`, in a variable of its own or in
// one of the lists.
bool PlayerSets(const std::string& key) {
    for (const char* list : {"PULSE_PROP", "PULSE_PROP_OVERRIDE"}) {
        const char* value = std::getenv(list);
        if (value != nullptr && std::strstr(value, key.c_str()) != nullptr) {
            return true;
        }
    }
    return std::getenv(("PULSE_PROP_" + key).c_str()) != nullptr ||
           std::getenv(("PULSE_PROP_OVERRIDE_" + key).c_str()) != nullptr;
}

} // namespace

void PrepareSoundEnvironment() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // OpenAL names its client after the program file ("korvelan"): only an override replaces that. The
    // icon and the role are the client's, which its streams take where they set none themselves.
    if (!PlayerSets("application.name")) {
        setenv("PULSE_PROP_OVERRIDE_application.name", "Korvelan 20.000", 1);
    }
    if (!PlayerSets("application.icon_name")) {
        setenv("PULSE_PROP_application.icon_name", "korvelan", 1);
    }
    if (!PlayerSets("media.role")) {
        setenv("PULSE_PROP_media.role", "game", 1);
    }
}

} // namespace platform

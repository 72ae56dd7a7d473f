// SPDX-License-Identifier: GPL-3.0-or-later
// Cues on the sound server's default sink, heard from its monitor (tests/support/SinkMonitor.h):
//   - start latency: from PlaySound to the first frame louder than silence arriving from the monitor, over
//     200 cues, each started from silence, every other one after a second of it (one cue before them opens
//     the output and is reported alone; with --ready the player is readied 1580 ms before it, as a choice
//     readies the players for the reveal's cue);
//   - cut-in latency: the same for a cue that cuts off the player's cue 100 ms into it, over 50 cues
//     (median), measured to the first 5 ms window of its tone;
//   - cues played to their end: 1000 cues started back to back, each cut by the next after a random time
//     (about half of them uncut); a cue counts when its tone is heard without a break from its first frame to
//     its end or its cut.
// Prints one line: "openal first_ms=... median_ms=... worst_ms=... cut_in_ms=... silent=0|1 played=N/M"
// ("readied ..." with --ready).
//
// With --game FOLDER, the game's own cue files (FOLDER/sound/*.wav) instead, as a game plays them:
//   - cue to sink: from PlaySound of each of the seven in turn, 200 cues, each from silence (every other
//   after
//     a second of it), to its first sound on the sink (less the file's own quiet start where that is longer
//     than 5 ms: the audience's murmur swells in over 80 ms);
//   - loudness as played: each cue alone, recorded from the monitor from its first frame for its length,
//     BS.1770 integrated loudness over both channels.
// Prints "cues median_ms=... worst_ms=... spread_lu=... p=LUFS y=LUFS ..." (the first cue, which opens the
// output, left out as before).
//
// Usage: bench_sound [--ready] [--cues N] [--latency-cues N]
//        bench_sound --game FOLDER [--latency-cues N]
#include "Loudness.h"
#include "SinkMonitor.h"
#include "platform/MediaPlayer.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::SinkMonitor;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr double kToneSeconds = 0.2;
constexpr double kLowHz = 600;
constexpr double kHighHz = 1500;
constexpr std::int64_t kWindow = 220; // 5 ms of frames: the unit a tone is judged in
constexpr double kHeard = 2000;       // tone level (of about 11,000 to 16,000) above which it is heard

// A cue of one tone at half the full scale, loud from its first frames.
bool WriteTone(const std::string& path, double hz) {
    SF_INFO info{};
    info.samplerate = SinkMonitor::kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        return false;
    }
    std::vector<short> pcm(static_cast<std::size_t>(kToneSeconds * SinkMonitor::kRate));
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        pcm[i] = static_cast<short>(
            16384 * std::sin(2 * 3.14159265358979323846 * hz * static_cast<double>(i) / SinkMonitor::kRate));
    }
    sf_write_short(file, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    sf_close(file);
    return true;
}

// What the player is driven through: the game's four-step cue and a close.
struct Player {
    std::function<void(const std::string&)> play;
    std::function<void()> close;
    std::function<void()> ready;
};

struct Figures {
    double firstMs = 0;
    std::vector<double> latencyMs;
    std::vector<double> cutInMs;
    int played = 0;
    int cues = 0;
};

// Start latency of one cue started from silence, after at least `idle` of it; negative when nothing was heard
// within two seconds.
double Latency(SinkMonitor& monitor, const Player& p, std::chrono::milliseconds idle) {
    monitor.WaitForQuiet(monitor.Frames(), SinkMonitor::kRate / 20, 2s);
    std::this_thread::sleep_for(idle);
    const std::int64_t from = monitor.Frames();
    const auto start = Clock::now();
    p.play("bench/low.wav");
    std::optional<SinkMonitor::Sound> sound;
    while (!(sound = monitor.WaitForSound(from, 0ms)) && Clock::now() - start < 2s) {
        std::this_thread::sleep_for(200us);
    }
    const double ms = sound ? std::chrono::duration<double, std::milli>(sound->at - start).count() : -1;
    std::this_thread::sleep_for(20ms);
    p.close();
    return ms;
}

bool Heard(const std::vector<double>& window, double hz, double other) {
    const double level = SinkMonitor::Level(window, hz);
    return level > kHeard && level > 3 * SinkMonitor::Level(window, other);
}

// Start latency of a cue that cuts off the player's cue 100 ms into it, as the reveal cuts off the suspense:
// from PlaySound until a window of the new tone has arrived; negative when it was not heard within two
// seconds.
double CutInLatency(SinkMonitor& monitor, const Player& p) {
    monitor.WaitForQuiet(monitor.Frames(), SinkMonitor::kRate / 20, 2s);
    p.play("bench/low.wav");
    std::this_thread::sleep_for(100ms);
    const std::int64_t from = monitor.Frames();
    const auto start = Clock::now();
    p.play("bench/high.wav");
    double ms = -1;
    for (std::int64_t w = from; ms < 0 && Clock::now() - start < 2s;) {
        if (w + kWindow > monitor.Frames()) {
            std::this_thread::sleep_for(200us);
        } else if (Heard(monitor.Mono(w, w + kWindow), kHighHz, kLowHz)) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        } else {
            w += kWindow / 4;
        }
    }
    std::this_thread::sleep_for(20ms);
    p.close();
    return ms;
}

// Whether cue i's tone sounds without a break from its first window to its end or its cut.
bool PlayedToItsEnd(const SinkMonitor& monitor, std::int64_t start, std::int64_t cut, double hz,
                    double other) {
    const std::int64_t length = static_cast<std::int64_t>(kToneSeconds * SinkMonitor::kRate);
    std::int64_t first = -1;
    for (std::int64_t w = start; w < start + SinkMonitor::kRate; w += kWindow / 4) {
        if (Heard(monitor.Mono(w, w + kWindow), hz, other)) {
            first = w;
            break;
        }
    }
    if (first < 0) {
        return false; // never heard
    }
    // A window's worth short of the end or the cut, where the next cue or the fade-out takes over.
    const std::int64_t end = std::min(first + length, cut) - 2 * kWindow;
    for (std::int64_t w = first; w + kWindow <= end; w += kWindow) {
        if (!Heard(monitor.Mono(w, w + kWindow), hz, other)) {
            return false;
        }
    }
    return true;
}

Figures Measure(SinkMonitor& monitor, const Player& p, bool ready, int latencyCues, int cues) {
    Figures f;
    if (ready) {
        p.ready();
    }
    f.firstMs = Latency(monitor, p, ready ? 1580ms : 0ms);
    for (int i = 0; i < latencyCues; ++i) {
        // Every other cue after a second of silence, as most cues of a game come: an output that rests while
        // nothing plays has come to rest by then.
        f.latencyMs.push_back(Latency(monitor, p, i % 2 == 0 ? 0ms : 1000ms));
    }
    for (int i = 0; i < latencyCues / 4; ++i) {
        f.cutInMs.push_back(CutInLatency(monitor, p));
    }

    std::mt19937 random(20001);
    std::uniform_int_distribution<int> cutMs(100, 300); // the cue lasts 200 ms: about half are cut
    monitor.WaitForQuiet(monitor.Frames(), SinkMonitor::kRate / 10, 2s);
    std::vector<std::int64_t> starts;
    for (int i = 0; i < cues; ++i) {
        starts.push_back(monitor.Frames());
        p.play(i % 2 == 0 ? "bench/low.wav" : "bench/high.wav");
        std::this_thread::sleep_for(std::chrono::milliseconds(cutMs(random)));
    }
    starts.push_back(monitor.Frames());
    std::this_thread::sleep_for(500ms);
    p.close();
    monitor.WaitForFrame(starts.back() + SinkMonitor::kRate, 3s);
    for (int i = 0; i < cues; ++i) {
        const bool low = i % 2 == 0;
        f.played += PlayedToItsEnd(monitor, starts[static_cast<std::size_t>(i)],
                                   starts[static_cast<std::size_t>(i) + 1], low ? kLowHz : kHighHz,
                                   low ? kHighHz : kLowHz)
                        ? 1
                        : 0;
    }
    f.cues = cues;
    return f;
}

// One of the game's cues: its name as the game plays it, and where and how long the file sounds.
struct GameCue {
    std::string short_name; // "p", "y2", ...
    std::string name;       // "sound\\p.wav"
    std::int64_t onset = 0; // the file's first frame louder than silence
    std::int64_t frames = 0;
};

std::vector<GameCue> GameCues() {
    std::vector<GameCue> cues;
    for (const char* file : {"p", "y", "y2", "g2", "g", "5050", "zali"}) {
        GameCue cue{file, std::string("sound\\") + file + ".wav"};
        SF_INFO info{};
        SNDFILE* sound = sf_open((std::string("sound/") + file + ".wav").c_str(), SFM_READ, &info);
        if (sound == nullptr) {
            continue;
        }
        std::vector<short> pcm(static_cast<std::size_t>(info.frames * info.channels));
        sf_readf_short(sound, pcm.data(), info.frames);
        sf_close(sound);
        const auto loud =
            std::find_if(pcm.begin(), pcm.end(), [](short x) { return std::abs(x) > SinkMonitor::kSilence; });
        cue.onset = (loud - pcm.begin()) / info.channels;
        cue.frames = info.frames;
        cues.push_back(cue);
    }
    return cues;
}

// Cue to sink of one game cue started from silence, after at least `idle` of it; none when not heard.
std::optional<double> GameCueLatency(SinkMonitor& monitor, platform::MediaPlayer& player, const GameCue& cue,
                                     std::chrono::milliseconds idle) {
    monitor.WaitForQuiet(monitor.Frames(), SinkMonitor::kRate / 20, 4s);
    std::this_thread::sleep_for(idle);
    const std::int64_t from = monitor.Frames();
    const auto start = Clock::now();
    platform::PlaySound(player, cue.name);
    std::optional<SinkMonitor::Sound> sound;
    while (!(sound = monitor.WaitForSound(from, 0ms)) && Clock::now() - start < 2s) {
        std::this_thread::sleep_for(200us);
    }
    std::this_thread::sleep_for(20ms);
    player.Close();
    if (!sound) {
        return std::nullopt;
    }
    // The sink delivers in blocks of a few milliseconds, the first frame of a cue together with those just
    // after it: only a file that is silent for longer at its start has that taken off.
    const double onsetMs = 1000.0 * static_cast<double>(cue.onset) / SinkMonitor::kRate;
    return std::chrono::duration<double, std::milli>(sound->at - start).count() - (onsetMs > 5 ? onsetMs : 0);
}

// BS.1770 loudness of a game cue as it reaches the sink, played alone to its end.
double PlayedLoudness(SinkMonitor& monitor, platform::MediaPlayer& player, const GameCue& cue) {
    monitor.WaitForQuiet(monitor.Frames(), SinkMonitor::kRate / 10, 4s);
    const std::int64_t from = monitor.Frames();
    platform::PlaySound(player, cue.name);
    const auto sound = monitor.WaitForSound(from, 2s);
    if (!sound) {
        return -100;
    }
    const std::int64_t first = sound->frame - cue.onset;
    monitor.WaitForFrame(first + cue.frames, 10s);
    player.Close();
    return loudness::Integrated(monitor.Channels(first, first + cue.frames), SinkMonitor::kRate);
}

void MeasureGameCues(SinkMonitor& monitor, int latencyCues) {
    const std::vector<GameCue> cues = GameCues();
    if (cues.size() != 7) {
        std::fprintf(stderr, "bench_sound: the game folder lacks some of the seven cues\n");
        return;
    }
    platform::MediaPlayer player;
    GameCueLatency(monitor, player, cues[0], 0ms); // opens the output
    std::vector<double> latency;
    int unheard = 0;
    for (int i = 0; i < latencyCues; ++i) {
        const auto ms = GameCueLatency(monitor, player, cues[static_cast<std::size_t>(i) % cues.size()],
                                       i % 2 == 0 ? 0ms : 1000ms);
        if (ms) {
            latency.push_back(*ms);
        } else {
            ++unheard;
        }
    }
    std::sort(latency.begin(), latency.end());
    std::string levels;
    double quietest = 0, loudest = -100;
    for (const GameCue& cue : cues) {
        const double lufs = PlayedLoudness(monitor, player, cue);
        quietest = std::min(quietest, lufs);
        loudest = std::max(loudest, lufs);
        char word[64];
        std::snprintf(word, sizeof word, " %s=%.2f", cue.short_name.c_str(), lufs);
        levels += word;
    }
    std::printf("cues median_ms=%.2f worst_ms=%.2f best_ms=%.2f unheard=%d spread_lu=%.2f%s\n",
                latency.empty() ? 0 : latency[latency.size() / 2], latency.empty() ? 0 : latency.back(),
                latency.empty() ? 0 : latency.front(), unheard, loudest - quietest, levels.c_str());
    std::fflush(stdout);
}

void Report(const char* name, Figures f) {
    std::sort(f.latencyMs.begin(), f.latencyMs.end());
    std::sort(f.cutInMs.begin(), f.cutInMs.end());
    const double cutIn = f.cutInMs.empty() ? 0 : f.cutInMs[f.cutInMs.size() / 2];
    const bool silent = !f.latencyMs.empty() && f.latencyMs.front() < 0;
    const double median = f.latencyMs.empty() ? 0 : f.latencyMs[f.latencyMs.size() / 2];
    const double worst = f.latencyMs.empty() ? 0 : f.latencyMs.back();
    std::printf("%s first_ms=%.1f median_ms=%.1f worst_ms=%.1f cut_in_ms=%.1f silent=%d played=%d/%d\n", name,
                f.firstMs, median, worst, cutIn, silent ? 1 : 0, f.played, f.cues);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    platform::PrepareSoundEnvironment();
    int cues = 1000;
    int latencyCues = 200;
    bool ready = false;
    std::string game;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--game") == 0 && i + 1 < argc) {
            game = std::filesystem::absolute(argv[++i]).string();
        } else if (std::strcmp(argv[i], "--ready") == 0) {
            ready = true;
        } else if (std::strcmp(argv[i], "--cues") == 0 && i + 1 < argc) {
            cues = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--latency-cues") == 0 && i + 1 < argc) {
            latencyCues = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: bench_sound [--ready] [--cues N] [--latency-cues N]\n"
                                 "       bench_sound --game FOLDER [--latency-cues N]\n");
            return 2;
        }
    }
    if (!game.empty()) {
        SinkMonitor monitor;
        if (chdir(game.c_str()) != 0 || !monitor.Started()) {
            std::fprintf(stderr, "bench_sound: no game folder or no sound server to measure on\n");
            return 1;
        }
        MeasureGameCues(monitor, latencyCues);
        return 0;
    }

    char folder[] = "/tmp/korvelan-bench-sound-XXXXXX";
    if (mkdtemp(folder) == nullptr || chdir(folder) != 0) {
        std::perror("bench_sound");
        return 1;
    }
    std::filesystem::create_directory("bench");
    if (!WriteTone("bench/low.wav", kLowHz) || !WriteTone("bench/high.wav", kHighHz)) {
        std::fprintf(stderr, "bench_sound: cannot write the tones\n");
        return 1;
    }
    int status = 0;
    {
        SinkMonitor monitor;
        if (monitor.Started()) {
            platform::MediaPlayer player;
            const Player p{[&](const std::string& file) { platform::PlaySound(player, file); },
                           [&] { player.Close(); }, [&] { player.Ready(); }};
            Report(ready ? "readied" : "openal", Measure(monitor, p, ready, latencyCues, cues));
        } else {
            std::fprintf(stderr, "bench_sound: no sound server to measure on\n");
            status = 1;
        }
    }
    std::filesystem::remove_all(folder);
    return status;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a sink of the sound server plays, heard from its monitor: a parec child records it while the monitor
// lives, and every block is kept with the time it arrived. The sink is a null sink, so what a player sends is
// observed from outside, after the mixing.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

class SinkMonitor {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;
    // Samples of at most this size are silence: the output's dither and rounding, never a cue.
    static constexpr int kSilence = 64;

    // Records the monitor source named, by default that of the sink new streams play on.
    explicit SinkMonitor(const std::string& source = "@DEFAULT_MONITOR@") : device_("--device=" + source) {
        if (Spawn()) {
            reader_ = std::thread([this] { Read(); });
        }
    }

    ~SinkMonitor() {
        pid_t pid;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            pid = pid_;
        }
        if (pid > 0) {
            kill(pid, SIGTERM);
        }
        if (reader_.joinable()) {
            reader_.join();
        }
        if (pid_ > 0) {
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    SinkMonitor(const SinkMonitor&) = delete;
    SinkMonitor& operator=(const SinkMonitor&) = delete;

    // Waits until the recording delivers; false when it ends first (no server) or does not deliver within the
    // time given, a deadline that only a hung recorder misses.
    bool Started(std::chrono::milliseconds timeout = std::chrono::milliseconds(30000)) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, timeout, [this] { return !samples_.empty() || ended_; }) &&
               !samples_.empty();
    }

    // Frames received so far.
    std::int64_t Frames() const {
        std::lock_guard lock(mutex_);
        return static_cast<std::int64_t>(samples_.size() / kChannels);
    }

    struct Sound {
        std::int64_t frame;   // the first frame louder than silence
        Clock::time_point at; // when the block holding it arrived
    };

    // Waits for the first frame at or after `from` that is louder than silence.
    std::optional<Sound> WaitForSound(std::int64_t from, std::chrono::milliseconds timeout) {
        const auto end = Clock::now() + timeout;
        std::unique_lock lock(mutex_);
        std::size_t at = static_cast<std::size_t>(std::max<std::int64_t>(from, 0)) * kChannels;
        for (;;) {
            for (; at < samples_.size(); ++at) {
                if (std::abs(samples_[at]) > kSilence) {
                    const std::int64_t frame = static_cast<std::int64_t>(at / kChannels);
                    return Sound{frame, ArrivalLocked(frame)};
                }
            }
            if (ended_ || !arrived_.wait_until(lock, end, [&] { return samples_.size() > at || ended_; })) {
                if (samples_.size() <= at) {
                    return std::nullopt;
                }
            }
        }
    }

    // Waits until `frames` frames in a row at or after `from` have been silence; false on timeout.
    bool WaitForQuiet(std::int64_t from, std::int64_t frames, std::chrono::milliseconds timeout) {
        const auto end = Clock::now() + timeout;
        std::unique_lock lock(mutex_);
        std::size_t at = static_cast<std::size_t>(std::max<std::int64_t>(from, 0)) * kChannels;
        std::int64_t quiet = 0;
        for (;;) {
            for (; at < samples_.size(); ++at) {
                quiet = std::abs(samples_[at]) > kSilence ? 0 : quiet + 1;
                if (quiet >= frames * kChannels) {
                    return true;
                }
            }
            if (!arrived_.wait_until(lock, end, [&] { return samples_.size() > at || ended_; }) || ended_) {
                return false;
            }
        }
    }

    // Waits until the recording holds frame `frame`; false on timeout.
    bool WaitForFrame(std::int64_t frame, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, timeout, [&] {
            return static_cast<std::int64_t>(samples_.size() / kChannels) > frame || ended_;
        }) && static_cast<std::int64_t>(samples_.size() / kChannels) > frame;
    }

    // The frames [from, to) mixed down to mono, as far as they have arrived.
    std::vector<double> Mono(std::int64_t from, std::int64_t to) const {
        std::lock_guard lock(mutex_);
        const std::int64_t have = static_cast<std::int64_t>(samples_.size() / kChannels);
        std::vector<double> out;
        for (std::int64_t f = std::max<std::int64_t>(from, 0); f < std::min(to, have); ++f) {
            const std::size_t i = static_cast<std::size_t>(f) * kChannels;
            out.push_back((samples_[i] + samples_[i + 1]) / 2.0);
        }
        return out;
    }

    // The frames [from, to) as two channels, left and right, at full scale 1.0, as far as they have arrived.
    std::vector<std::vector<double>> Channels(std::int64_t from, std::int64_t to) const {
        std::lock_guard lock(mutex_);
        const std::int64_t have = static_cast<std::int64_t>(samples_.size() / kChannels);
        std::vector<std::vector<double>> out(kChannels);
        for (std::int64_t f = std::max<std::int64_t>(from, 0); f < std::min(to, have); ++f) {
            for (std::size_t c = 0; c < out.size(); ++c) {
                out[c].push_back(samples_[static_cast<std::size_t>(f) * kChannels + c] / 32768.0);
            }
        }
        return out;
    }

    // The last `frames` frames received, mixed down to mono; fewer when fewer have arrived.
    std::vector<double> Last(std::int64_t frames) const {
        const std::int64_t have = Frames();
        return Mono(have - frames, have);
    }

    // The loudness of frequency hz in a block, on a scale where a sine of amplitude A reads about A.
    static double Level(const std::vector<double>& block, double hz) {
        if (block.empty()) {
            return 0;
        }
        const double w = 2 * 3.14159265358979323846 * hz / kRate;
        const double k = 2 * std::cos(w);
        double s1 = 0, s2 = 0;
        for (double x : block) {
            const double s = x + k * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
        return 2 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(block.size());
    }

  private:
    Clock::time_point ArrivalLocked(std::int64_t frame) const {
        const auto it = std::upper_bound(blocks_.begin(), blocks_.end(), frame,
                                         [](std::int64_t f, const Block& b) { return f < b.endFrame; });
        return it == blocks_.end() ? Clock::now() : it->at;
    }

    // Starts parec on the monitor, its output on fd_; false when it cannot run.
    bool Spawn() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>("parec"),
                        const_cast<char*>(device_.c_str()),
                        const_cast<char*>("--raw"),
                        const_cast<char*>("--format=s16le"),
                        const_cast<char*>("--rate=44100"),
                        const_cast<char*>("--channels=2"),
                        const_cast<char*>("--latency-msec=2"),
                        nullptr};
        pid_t pid = -1;
        if (posix_spawnp(&pid, "parec", &actions, nullptr, argv, environ) != 0) {
            pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            return false;
        }
        pid_ = pid;
        fd_ = fds[0];
        return true;
    }

    void Read() {
        std::vector<char> buffer(4096);
        std::vector<char> carry;
        // A recorder that ends before it delivered anything was most likely refused by a server whose queue
        // of new connections was full (many tests connect at once): it is started again, a few times.
        for (int start = 1;; ++start) {
            bool delivered = false;
            for (;;) {
                const ssize_t n = read(fd_, buffer.data(), buffer.size());
                const auto now = Clock::now();
                if (n <= 0) {
                    break;
                }
                delivered = true;
                carry.insert(carry.end(), buffer.begin(), buffer.begin() + n);
                const std::size_t whole =
                    carry.size() / (kChannels * sizeof(short)) * (kChannels * sizeof(short));
                std::lock_guard lock(mutex_);
                const std::size_t before = samples_.size();
                samples_.resize(before + whole / sizeof(short));
                std::copy(carry.begin(), carry.begin() + static_cast<std::ptrdiff_t>(whole),
                          reinterpret_cast<char*>(samples_.data() + before));
                carry.erase(carry.begin(), carry.begin() + static_cast<std::ptrdiff_t>(whole));
                blocks_.push_back({static_cast<std::int64_t>(samples_.size() / kChannels), now});
                arrived_.notify_all();
            }
            if (delivered || start == 5) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50 * start));
            std::lock_guard lock(mutex_);
            if (stopping_) {
                break;
            }
            close(fd_);
            fd_ = -1;
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            if (!Spawn()) {
                break;
            }
        }
        std::lock_guard lock(mutex_);
        ended_ = true;
        arrived_.notify_all();
    }

    struct Block {
        std::int64_t endFrame; // frames received up to and including this block
        Clock::time_point at;
    };

    std::string device_;
    pid_t pid_ = -1; // the recorder running, and the end of the pipe it writes to
    int fd_ = -1;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<short> samples_;
    std::vector<Block> blocks_;
    bool ended_ = false;
    bool stopping_ = false;
};

} // namespace testsupport

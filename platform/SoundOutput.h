// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// A decoded cue as the output plays it: interleaved left and right 16-bit samples. A mono file is held with
// each sample in both channels, so that it sounds at the level of a stereo one (OpenAL pans a mono source to
// the middle at -4.5 dB a channel).
struct DecodedCue {
    std::vector<short> stereo;
    int rate = 0;
    std::chrono::nanoseconds length{0};
};

// The program's sound output: one thread, of its own, makes every call into OpenAL (opening and closing the
// device, resting and resuming it, starting and stopping cues), so that a sound server that stalls holds up
// that thread alone. The user-interface thread only hands it requests, under a lock that no OpenAL call is
// ever made under; a cue that the thread reaches late (it was stuck in the server) is dropped.
namespace sound {

// What the output has done with a player's requests, as the player reads it on its own thread.
struct PlayerState {
    std::atomic<std::uint64_t> asked{0};   // the number of the player's latest request
    std::atomic<std::uint64_t> handled{0}; // the number of the latest one the output has dealt with
    std::atomic<bool> askedToPlay{false};  // whether the latest request was a cue
    std::atomic<bool> sounding{false};     // the handled cue started, and plays until endsAt
    std::atomic<std::int64_t> endsAt{0};   // steady clock, nanoseconds since its epoch
};

// A player's place on the output, from its first request to its end.
class Voice {
  public:
    Voice();
    ~Voice(); // the output lets go of the device once no voice is left
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    void Play(std::shared_ptr<const DecodedCue> cue) noexcept; // cuts off what the voice plays
    void Stop() noexcept;
    void Ready() noexcept; // a cue is near: the device opens now, ahead of it

    // From a Play until the cue, started, has played to its end; false once the output dropped it.
    bool Playing() const noexcept;
    // Whether the output has dealt with every request of this voice.
    bool Settled() const noexcept;

  private:
    std::shared_ptr<PlayerState> state_;
};

// Where the output's thread is, for tests and probes that arrange a stalled server: busy while it deals with
// requests (its OpenAL calls among them), and how many times it has begun to.
struct ThreadState {
    bool busy = false;
    std::uint64_t rounds = 0;
};
ThreadState OutputThreadState() noexcept;

} // namespace sound
} // namespace platform

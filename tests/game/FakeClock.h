// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "VirtualTimers.h"
#include "base/Random.h"
#include "game/Clock.h"

#include <array>
#include <cstdint>

namespace gametest {

// The game's timers on the virtual clock, with the intervals the windows give them, and a reseed that counts
// itself and seeds reproducibly.
class FakeClock : public game::Clock {
  public:
    FakeClock(VirtualTimers& clock, base::Random& random) : random_(random) {
        for (const game::TimerId id : game::AllTimers) {
            timers_[Slot(id)] = &clock.Add(game::TimerIntervalMs(id), TimerName(id));
            timers_[Slot(id)]->SetEnabled(game::RunsAtStart(id));
        }
    }

    game::GameTimer& Timer(game::TimerId id) override { return *timers_[Slot(id)]; }
    void ReseedRandom() override {
        // Each reseed gets its own seed, so draws are reproducible and still vary from one reseed to the
        // next.
        ++reseeds;
        random_.Seed(seedBase + static_cast<std::uint32_t>(reseeds));
    }

    VirtualTimers::Timer& FakeTimer(game::TimerId id) { return *timers_[Slot(id)]; }
    bool Runs(game::TimerId id) const { return timers_[Slot(id)]->Enabled(); }

    int reseeds = 0;
    std::uint32_t seedBase = 20000;

  private:
    static std::size_t Slot(game::TimerId id) { return static_cast<std::size_t>(id); }
    static const char* TimerName(game::TimerId id) {
        static constexpr std::array<const char*, game::TimerCount> names{
            "RightBlink", "WrongBlink", "Suspense", "Repaint", "NextQuestion", "AudienceBars"};
        return names[Slot(id)];
    }

    base::Random& random_;
    std::array<VirtualTimers::Timer*, game::TimerCount> timers_{};
};

} // namespace gametest

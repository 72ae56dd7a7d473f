// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace game {

// The timers the game drives, by their role: the board window's right-answer blink, wrong-answer blink,
// suspense, repaint and pause before the next question, and the audience window's own timer (its bars fill
// one interval after the votes).
enum class TimerId : std::uint8_t { RightBlink, WrongBlink, Suspense, Repaint, NextQuestion, AudienceBars };

inline constexpr std::size_t TimerCount = 6;
inline constexpr std::array<TimerId, TimerCount> AllTimers{TimerId::RightBlink,   TimerId::WrongBlink,
                                                           TimerId::Suspense,     TimerId::Repaint,
                                                           TimerId::NextQuestion, TimerId::AudienceBars};

// Each timer's interval in milliseconds, in the order of TimerId.
inline constexpr std::array<int, TimerCount> TimerIntervalsMs{80, 80, 1500, 100, 3500, 1000};

constexpr int TimerIntervalMs(TimerId id) {
    return TimerIntervalsMs[static_cast<std::size_t>(id)];
}

// Whether the timer runs before any handler has touched it: of them all, only the repaint.
constexpr bool RunsAtStart(TimerId id) {
    return id == TimerId::Repaint;
}

// A timer as the game sees it. Its tick reaches the game through the handler the window layer wires to it
// (RightBlink -> GameFlow::RightBlinkTick, ..., AudienceBars -> AudiencePoll::BarsDue).
class GameTimer {
  public:
    virtual ~GameTimer() = default;

    // Enabling a disabled timer starts its full interval from now; enabling an enabled one leaves its
    // countdown running; disabling stops it. Never fails.
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
};

// The timers and the time of day.
class Clock {
  public:
    virtual ~Clock() = default;

    virtual GameTimer& Timer(TimerId id) = 0;
    // Reseeds the program's random generator from the time of day, to the millisecond.
    virtual void ReseedRandom() = 0;
};

} // namespace game

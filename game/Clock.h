// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace game {

// The timers the game drives: the main window's Timer1 (right-answer blink), Timer2 (wrong-answer blink),
// Timer3 (suspense), Timer4 (repaint) and Timer5 (pause before the next question), and the audience window's
// own Timer1 (the bars fill one interval after the votes).
enum class TimerId : std::uint8_t { Timer1, Timer2, Timer3, Timer4, Timer5, AudienceTimer1 };

inline constexpr std::size_t TimerCount = 6;
inline constexpr std::array<TimerId, TimerCount> AllTimers{TimerId::Timer1, TimerId::Timer2,
                                                           TimerId::Timer3, TimerId::Timer4,
                                                           TimerId::Timer5, TimerId::AudienceTimer1};

// Each timer's interval in milliseconds, in the order of TimerId.
inline constexpr std::array<int, TimerCount> TimerIntervalsMs{80, 80, 1500, 100, 3500, 1000};

constexpr int TimerIntervalMs(TimerId id) {
    return TimerIntervalsMs[static_cast<std::size_t>(id)];
}

// Whether the timer runs before any handler has touched it: of them all, only the repaint.
constexpr bool RunsAtStart(TimerId id) {
    return id == TimerId::Timer4;
}

// A timer as the game sees it. Its tick reaches the game through the handler the window layer wires to it
// (Timer1 -> GameFlow::Timer1Timer, ..., AudienceTimer1 -> AudiencePoll::Timer1Timer).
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

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBasicTimer>
#include <QObject>

#include <functional>

namespace platform {

// A repeating timer with the game's semantics, ticking on the thread that owns it (the user-interface
// thread).
//
// While enabled with an interval above 0 it ticks every interval, counted from the moment it was enabled.
// Enabling an enabled timer leaves its countdown running; disabling it and enabling it again starts the full
// interval anew. Ticks are precise (Qt::PreciseTimer): the game's 1500 ms and 3500 ms delays must not drift.
class RepeatingTimer : public QObject {
    Q_OBJECT

  public:
    // Guarantees: disabled, interval 1000 ms (the usual default of such a timer), no tick handler.
    explicit RepeatingTimer(QObject* parent = nullptr);

    // Guarantees: interval intervalMs, disabled, ticks call onTick.
    RepeatingTimer(int intervalMs, std::function<void()> onTick, QObject* parent = nullptr);

    // Enabling an enabled timer changes nothing; enabling a disabled one starts a full interval. Disabling
    // stops the countdown; a tick that is already being handled runs to its end.
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }

    // Requires: intervalMs >= 0. A changed interval restarts the countdown of an enabled timer; the same
    // interval changes nothing. An enabled timer with interval 0 never ticks.
    void SetInterval(int intervalMs);
    int Interval() const { return intervalMs_; }

    // The handler runs on each tick; it may disable the timer, change its interval or replace the handler.
    // An exception leaving it ends that tick only: the timer stays enabled and ticks again one interval
    // later.
    void SetOnTick(std::function<void()> onTick);

  protected:
    void timerEvent(QTimerEvent* event) override;

  private:
    void Restart();

    QBasicTimer timer_;
    std::function<void()> onTick_;
    int intervalMs_ = 1000;
    bool enabled_ = false;
};

} // namespace platform

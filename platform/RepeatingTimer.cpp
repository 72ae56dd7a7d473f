// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RepeatingTimer.h"

#include <QTimerEvent>

#include <utility>

namespace platform {

RepeatingTimer::RepeatingTimer(QObject* parent) : QObject(parent) {}

RepeatingTimer::RepeatingTimer(int intervalMs, std::function<void()> onTick, QObject* parent)
    : QObject(parent), onTick_(std::move(onTick)), intervalMs_(intervalMs) {}

void RepeatingTimer::SetEnabled(bool enabled) {
    // QBasicTimer::start would restart a running countdown; the game relies on it going on.
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    Restart();
}

void RepeatingTimer::SetInterval(int intervalMs) {
    if (intervalMs == intervalMs_) {
        return;
    }
    intervalMs_ = intervalMs;
    Restart();
}

void RepeatingTimer::SetOnTick(std::function<void()> onTick) {
    onTick_ = std::move(onTick);
}

void RepeatingTimer::Restart() {
    timer_.stop();
    if (enabled_ && intervalMs_ > 0) {
        timer_.start(intervalMs_, Qt::PreciseTimer, this);
    }
}

void RepeatingTimer::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    // The repeating Qt timer keeps running whatever the handler does, so a handler that throws leaves the
    // timer ticking; one that disables it has already stopped the Qt timer.
    // A copy, so that a handler replacing itself does not destroy the function it is running in.
    const std::function<void()> handler = onTick_;
    if (handler) {
        handler();
    }
}

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/Clock.h"
#include "platform/RepeatingTimer.h"

namespace ui {

// A window's timer as the game drives it: the platform's repeating timer is the game's timer, its interval
// the one the game gives each timer, disabled at first.
class WindowTimer final : public platform::RepeatingTimer, public game::GameTimer {
  public:
    WindowTimer(game::TimerId id, QObject* parent)
        : platform::RepeatingTimer(game::TimerIntervalMs(id), nullptr, parent) {}

    void SetEnabled(bool enabled) override { platform::RepeatingTimer::SetEnabled(enabled); }
    bool Enabled() const override { return platform::RepeatingTimer::Enabled(); }
};

} // namespace ui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/AppError.h"
#include "game/Clock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gametest {

// Timers on a virtual clock, fired by hand: AdvanceBy moves the clock and runs every tick that falls due on
// the way, in time order, as the platform's event loop would. An AppError leaving a tick is kept, like the
// default error display would show it, and time goes on. A timer whose own tick is running (say, inside a
// modal prompt that advances the clock) does not fire again until that tick returns.
class VirtualTimers {
  public:
    class Timer : public game::GameTimer {
      public:
        Timer(VirtualTimers& owner, std::int64_t interval, std::string name)
            : owner_(owner), interval_(interval), name_(std::move(name)) {}

        void SetEnabled(bool enabled) override {
            if (enabled && !enabled_) {
                due_ = owner_.now_ + interval_;
                order_ = owner_.nextOrder_++;
            }
            enabled_ = enabled;
        }
        bool Enabled() const override { return enabled_; }

        std::int64_t Due() const { return due_; }
        const std::string& Name() const { return name_; }
        std::function<void()> handler;

      private:
        friend class VirtualTimers;
        VirtualTimers& owner_;
        std::int64_t interval_;
        std::string name_;
        bool enabled_ = false;
        bool firing_ = false;
        std::int64_t due_ = 0;
        std::uint64_t order_ = 0;
    };

    Timer& Add(std::int64_t interval, std::string name) {
        timers_.push_back(std::make_unique<Timer>(*this, interval, std::move(name)));
        return *timers_.back();
    }

    std::int64_t Now() const { return now_; }

    void AdvanceBy(std::int64_t ms) { AdvanceTo(now_ + ms); }

    void AdvanceTo(std::int64_t target) {
        for (;;) {
            Timer* next = nullptr;
            for (auto& t : timers_) {
                if (t->enabled_ && !t->firing_ && t->due_ <= target &&
                    (next == nullptr || t->due_ < next->due_ ||
                     (t->due_ == next->due_ && t->order_ < next->order_))) {
                    next = t.get();
                }
            }
            if (next == nullptr) {
                break;
            }
            now_ = next->due_;
            next->due_ += next->interval_; // a periodic timer counts on from its tick
            next->firing_ = true;
            try {
                if (next->handler) {
                    next->handler();
                }
            } catch (const base::AppError& e) {
                errors.push_back(e.what());
            }
            next->firing_ = false;
        }
        if (now_ < target) {
            now_ = target;
        }
    }

    // Messages of the errors that left ticks, in order.
    std::vector<std::string> errors;

  private:
    std::int64_t now_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::vector<std::unique_ptr<Timer>> timers_;
};

} // namespace gametest

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CallLog.h"
#include "game/Windows.h"

#include <array>
#include <deque>
#include <functional>
#include <string>

namespace gametest {

// The prompts and secondary windows. AskName answers from `names` (an empty queue answers "Name", as Cancel
// does); AskQuitWithoutSaving answers quitWithoutSaving. Showing the phone or audience window activates it at
// once, as showing a window does.
class FakeWindows : public game::Windows {
  public:
    explicit FakeWindows(CallLog& log) : log_(log) {}

    std::string AskName() override {
        ++prompts;
        log_.Add("AskName");
        if (duringPrompt) {
            duringPrompt();
        }
        if (names.empty()) {
            return "Name";
        }
        std::string name = names.front();
        names.pop_front();
        return name;
    }
    bool AskQuitWithoutSaving() override {
        ++quitPrompts;
        log_.Add("AskQuitWithoutSaving");
        return quitWithoutSaving;
    }
    void ShowWinWindow() override {
        ++winShows;
        log_.Add("ShowWinWindow");
    }
    void CloseMainWindow() override {
        ++mainCloseRequests;
        if (onCloseMainWindow) {
            onCloseMainWindow();
        }
    }
    void ShowPhoneWindow() override {
        ++phoneShows;
        if (onPhoneActivated) {
            onPhoneActivated();
        }
    }
    void SetPhoneAnswer(const std::string& letter) override { phoneAnswer = letter; }
    void ShowAudienceWindow() override {
        ++audienceShows;
        if (onAudienceActivated) {
            onAudienceActivated();
        }
    }
    void SetAudienceBar(int n, int value) override { bars.at(static_cast<std::size_t>(n - 1)) = value; }

    std::string phoneAnswer = "0";
    std::array<int, 4> bars{};
    std::deque<std::string> names;
    std::function<void()> duringPrompt;
    std::function<void()> onPhoneActivated;
    std::function<void()> onAudienceActivated;
    std::function<void()> onCloseMainWindow;
    int prompts = 0;
    int quitPrompts = 0;
    bool quitWithoutSaving = false; // the answer to AskQuitWithoutSaving
    int winShows = 0;
    int phoneShows = 0;
    int audienceShows = 0;
    int mainCloseRequests = 0;

  private:
    CallLog& log_;
};

} // namespace gametest

#pragma once

#include "VirtualTimers.h"
#include "game/GameHost.h"
#include "platform/AppError.h"
#include "platform/Random.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace gametest {

// The media player's error as the tests raise it for a cue file made to fail.
class CueError : public platform::AppError {
  public:
    using AppError::AppError;
};

// A GameHost that keeps what a real board would show and logs every call with its virtual time. Sounds fail
// for the files in failingCues; AskName answers from `names` (an empty queue answers "Name", as Cancel does).
// Showing the phone or audience window activates it at once, as showing a window does.
class RecordingBoard : public game::GameHost {
  public:
    struct Call {
        std::int64_t time;
        std::string what;
    };

    RecordingBoard(VirtualTimers& clock, platform::Random& random) : clock_(clock), random_(random) {
        timers_[game::TimerId::Timer1] = &clock.Add(80, "Timer1");
        timers_[game::TimerId::Timer2] = &clock.Add(80, "Timer2");
        timers_[game::TimerId::Timer3] = &clock.Add(1500, "Timer3");
        timers_[game::TimerId::Timer4] = &clock.Add(100, "Timer4");
        timers_[game::TimerId::Timer5] = &clock.Add(3500, "Timer5");
        timers_[game::TimerId::AudienceTimer1] = &clock.Add(1000, "AudienceTimer1");
        // As the main window's layout has it, only the repaint runs at start.
        timers_[game::TimerId::Timer4]->SetEnabled(true);
    }

    // --- GameHost ---
    void ShowQuestion(const quizdata::questions& q) override {
        Log("ShowQuestion " + q.Question);
        questionText = q.Question;
        captions = {q.Answer1, q.Answer2, q.Answer3, q.Answer4};
    }
    void ClearQuestion() override {
        Log("ClearQuestion");
        questionText.clear();
        captions = {};
    }
    std::string AnswerCaption(int n) const override { return captions.at(static_cast<std::size_t>(n - 1)); }
    void EmptyAnswerCaption(int n) override {
        Log("EmptyAnswerCaption " + std::to_string(n));
        captions.at(static_cast<std::size_t>(n - 1)).clear();
    }
    void PaintAnswerPanel(int n, game::PanelLook look) override {
        Log("PaintAnswerPanel " + std::to_string(n) + " " + LookName(look));
        if (n >= 1 && n <= 4) {
            panels[static_cast<std::size_t>(n - 1)] = look;
        }
    }
    void ShowLadder(std::uint8_t level) override {
        ++ladderPaints;
        litBand = level;
    }
    void ClearLadder() override {
        ++ladderPaints;
        litBand = 0;
    }
    void CrossOutLifeline(game::LifelineIcon icon) override { crossed[Index(icon)] = true; }
    void RestoreLifelineIcons() override {
        Log("RestoreLifelineIcons");
        crossed = {};
    }
    void SetAnswerLabelsVisible(bool visible) override { labelsVisible = visible; }
    void SetTakeMoneyEnabled(bool enabled) override { takeMoneyEnabled = enabled; }
    void SetLifelineCursor(game::LifelineIcon icon, bool usable) override {
        handCursor[Index(icon)] = usable;
    }

    void PlaySound(const std::string& file) override { Play(mainSounds, file); }
    void PlayAudienceSound(const std::string& file) override { Play(audienceSounds, file); }

    std::string AskName() override {
        ++prompts;
        Log("AskName");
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
        Log("AskQuitWithoutSaving");
        return quitWithoutSaving;
    }

    void ShowWinWindow() override {
        ++winShows;
        Log("ShowWinWindow");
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
    void SetPhoneAnswer(const std::string& letter) override { phoneLabel3 = letter; }
    void ShowAudienceWindow() override {
        ++audienceShows;
        if (onAudienceActivated) {
            onAudienceActivated();
        }
    }
    void SetGauge(int n, int value) override { gauges.at(static_cast<std::size_t>(n - 1)) = value; }

    game::GameTimer& Timer(game::TimerId id) override { return *timers_.at(id); }

    void ReseedRandom() override {
        // Each reseed gets its own seed, so draws are reproducible and still vary from one reseed to the
        // next.
        ++reseeds;
        random_.Seed(seedBase + static_cast<std::uint32_t>(reseeds));
    }

    // --- inspection ---
    VirtualTimers::Timer& FakeTimer(game::TimerId id) { return *timers_.at(id); }
    bool Runs(game::TimerId id) const { return timers_.at(id)->Enabled(); }
    bool Crossed(game::LifelineIcon icon) const { return crossed[Index(icon)]; }
    bool HandCursor(game::LifelineIcon icon) const { return handCursor[Index(icon)]; }
    std::optional<game::PanelLook> Panel(int n) const { return panels.at(static_cast<std::size_t>(n - 1)); }
    // The calls logged since the mark, whose text starts with prefix.
    std::vector<Call> CallsSince(std::size_t mark, const std::string& prefix = "") const {
        std::vector<Call> out;
        for (std::size_t i = mark; i < calls.size(); ++i) {
            if (calls[i].what.rfind(prefix, 0) == 0) {
                out.push_back(calls[i]);
            }
        }
        return out;
    }
    std::size_t Mark() const { return calls.size(); }

    static std::string LookName(game::PanelLook look) {
        switch (look) {
        case game::PanelLook::PanelPlain:
            return "Plain";
        case game::PanelLook::PanelChosen:
            return "Chosen";
        case game::PanelLook::PanelLit:
            return "Lit";
        }
        return "?";
    }

    // What the board shows.
    std::string questionText;
    std::array<std::string, 4> captions{};
    std::array<std::optional<game::PanelLook>, 4> panels{};
    int litBand = -1; // -1: the ladder was never painted
    int ladderPaints = 0;
    std::array<bool, 3> crossed{};
    std::array<bool, 3> handCursor{}; // false: the no-drop cursor of the design
    bool labelsVisible = false;
    bool takeMoneyEnabled = false;
    std::string phoneLabel3 = "0";
    std::array<int, 4> gauges{};

    // What happened.
    std::vector<Call> calls;
    std::vector<std::string> mainSounds;
    std::vector<std::string> audienceSounds;
    std::set<std::string> failingCues;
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
    int reseeds = 0;
    std::uint32_t seedBase = 20000;

  private:
    static std::size_t Index(game::LifelineIcon icon) { return static_cast<std::size_t>(icon); }
    void Log(std::string what) { calls.push_back({clock_.Now(), std::move(what)}); }
    void Play(std::vector<std::string>& player, const std::string& file) {
        Log("PlaySound " + file);
        if (failingCues.count(file) != 0) {
            throw CueError("cannot open " + file);
        }
        player.push_back(file);
    }

    VirtualTimers& clock_;
    platform::Random& random_;
    std::map<game::TimerId, VirtualTimers::Timer*> timers_;
};

} // namespace gametest

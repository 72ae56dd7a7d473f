// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/GameFlow.h"

#include "quizdata/ResultsTable.h"

#include <exception>
#include <initializer_list>
#include <string>

namespace game {

namespace {

constexpr std::uint8_t kBlinkLength = 10; // ticks of a blink
constexpr std::uint8_t kLastQuestion = 15;

constexpr std::uint8_t kNoPanel = 255; // an answer number that no panel, letter or choice has

// Enables again, when the scope is left by an error, the timers that were running as it began.
class ResumeOnFailure {
  public:
    ResumeOnFailure(Clock& clock, std::initializer_list<TimerId> timers)
        : clock_(clock), errors_(std::uncaught_exceptions()) {
        for (const TimerId id : timers) {
            if (clock_.Timer(id).Enabled()) {
                running_[count_++] = id;
            }
        }
    }
    ~ResumeOnFailure() {
        if (std::uncaught_exceptions() > errors_) {
            for (std::size_t i = 0; i < count_; ++i) {
                clock_.Timer(running_[i]).SetEnabled(true);
            }
        }
    }
    ResumeOnFailure(const ResumeOnFailure&) = delete;
    ResumeOnFailure& operator=(const ResumeOnFailure&) = delete;

  private:
    Clock& clock_;
    int errors_;
    std::array<TimerId, TimerCount> running_{};
    std::size_t count_ = 0;
};

} // namespace

GameFlow::GameFlow(quizdata::QuestionPool& pool, base::Random& random, const Host& host)
    : pool_(pool), random_(random), host_(host) {}

const quizdata::questions& GameFlow::CurrentQuestionRecord() const {
    static const quizdata::questions none;
    const auto index = state_.CurrentQuestion;
    if (index < 0 || static_cast<std::size_t>(index) >= pool_.QuestionBank.size()) {
        return none;
    }
    return pool_.QuestionBank[static_cast<std::size_t>(index)];
}

void GameFlow::BoardShown() {
    // A failed load leaves the board unpainted; the next new game and the repaint paint it.
    pool_.LoadQuestionPool();
    for (int n = 1; n <= 4; ++n) {
        host_.board.PaintAnswerPanel(n, PanelLook::PanelPlain);
    }
    host_.board.RestoreLifelineIcons();
    host_.board.ClearLadder();
}

void GameFlow::NewGame() {
    // A new game cuts off whatever the last one still had pending, so that no old suspense, blink or next
    // question lands in it, and brings back the repaint that taking the money switched off.
    SetTimer(TimerId::RightBlink, false);
    SetTimer(TimerId::WrongBlink, false);
    SetTimer(TimerId::Suspense, false);
    SetTimer(TimerId::NextQuestion, false);
    SetTimer(TimerId::Repaint, true);
    // An audience poll taken just before belongs to the old question: its bars must not fill the new board.
    SetTimer(TimerId::AudienceBars, false);
    CutBlink();
    nameAskedThisGame_ = false;

    if (pool_.RegisterRunsLow()) {
        pool_.ClearUsedRegister();
    }
    host_.clock.ReseedRandom();
    state_.CurrentQuestion = pool_.DrawQuestion(1, random_);
    for (int n = 1; n <= 4; ++n) {
        host_.board.PaintAnswerPanel(n, PanelLook::PanelPlain);
    }
    for (const Lifeline lifeline : AllLifelines) {
        Available(lifeline) = true;
    }
    for (const Lifeline lifeline : AllLifelines) {
        host_.board.SetLifelineCursor(lifeline, true);
    }
    state_.GameStarted = true;
    host_.board.RestoreLifelineIcons();
    host_.board.ClearLadder();
    host_.board.SetAnswerLabelsVisible(true);
    state_.Level = 1;
    state_.SelectedAnswer = 0;
    host_.board.ShowLadder(1);
    EnableTakeMoney(false);
    Show();
    phase_ = Phase::Waiting;
}

void GameFlow::ChooseAnswer(int n) {
    if (n >= 1 && n <= 4) {
        Choose(static_cast<std::uint8_t>(n));
    }
}

void GameFlow::Choose(std::uint8_t k) {
    // Between questions the letters stay visible, but there is nothing to answer.
    if (state_.SelectedAnswer != 0 || !questionShown_) {
        return;
    }
    state_.SelectedAnswer = k;
    host_.board.PaintAnswerPanel(k, PanelLook::PanelChosen);
    SetTimer(TimerId::Suspense, true);
    phase_ = Phase::Suspense;
    host_.cues.Ready(); // for the reveal's cue
    if (state_.Level >= 5) {
        host_.cues.PlaySound(kSuspenseCue);
    }
}

void GameFlow::SuspenseOver() {
    const std::uint8_t correct = CurrentQuestionRecord().Correct;
    const bool right = correct == state_.SelectedAnswer;
    // Once a wrong answer is revealed the player knows it: taking the money then would beat the fallback.
    if (!right) {
        EnableTakeMoney(false);
    } else if (state_.Level != 0) {
        EnableTakeMoney(true);
    }
    SetTimer(TimerId::Suspense, false);
    if (right) {
        SetTimer(TimerId::RightBlink, true);
        phase_ = Phase::CorrectBlink;
    } else {
        // A right-answer number of 0 (a faulty pool) would reopen the lost question to choices: keep a number
        // that names no panel instead, so the game ends as lost.
        state_.SelectedAnswer = correct != 0 ? correct : kNoPanel;
        SetTimer(TimerId::WrongBlink, true);
        phase_ = Phase::WrongBlink;
    }
}

void GameFlow::RightBlinkTick() {
    if (state_.Level >= kLastQuestion) {
        // Won: the blink timer keeps running, so the win window comes back to the front on every tick.
        phase_ = Phase::Won;
        host_.windows.ShowWinWindow();
        return;
    }
    // The cue comes last in its tick: a cue that fails then leaves a tick already counted and painted, so the
    // error is reported once and the blink still reaches its tenth tick.
    const char* cue = state_.BlinkTicks == 0 ? (state_.Level < 5 ? kRightCue : kBigRightCue) : nullptr;
    state_.BlinkPhase ^= 1;
    // Already running from the first tick on, so the next question comes 3500 ms after that tick.
    SetTimer(TimerId::NextQuestion, true);
    ++state_.BlinkTicks;
    host_.board.PaintAnswerPanel(state_.SelectedAnswer,
                                 state_.BlinkPhase == 1 ? PanelLook::PanelChosen : PanelLook::PanelLit);
    if (state_.BlinkTicks >= kBlinkLength) {
        ++state_.Level;
        state_.BlinkTicks = 0;
        SetTimer(TimerId::RightBlink, false);
        phase_ = Phase::Pause;
        host_.board.ShowLadder(state_.Level);
        host_.board.PaintAnswerPanel(state_.SelectedAnswer, PanelLook::PanelPlain);
        state_.SelectedAnswer = 0;
        Clear();
    }
    if (cue != nullptr) {
        host_.cues.PlaySound(cue);
    }
}

void GameFlow::NextQuestionDue() {
    SetTimer(TimerId::NextQuestion, false);
    DrawAndShow(state_.Level <= 5 ? 1 : state_.Level <= 10 ? 2 : 3);
    phase_ = Phase::Waiting;
}

void GameFlow::WrongBlinkTick() {
    // SelectedAnswer holds the correct answer here; the wrong choice's panel keeps its chosen look.
    const char* cue = state_.BlinkTicks == 0 ? (state_.Level < 5 ? kWrongCue : kBigWrongCue) : nullptr;
    state_.BlinkPhase ^= 1;
    ++state_.BlinkTicks;
    host_.board.PaintAnswerPanel(state_.SelectedAnswer,
                                 state_.BlinkPhase == 1 ? PanelLook::PanelPlain : PanelLook::PanelLit);
    if (state_.BlinkTicks >= kBlinkLength) {
        host_.board.ClearLadder();
        state_.BlinkTicks = 0;
        SetTimer(TimerId::WrongBlink, false);
        phase_ = Phase::Lost;

        // Guaranteed levels: 11..15 keep 10, 6..10 keep 5; only one of the two applies.
        bool keepsLevel = false;
        if (state_.Level > 10 && state_.Level <= 15) {
            state_.Level = 10;
            keepsLevel = true;
        } else if (state_.Level > 5 && state_.Level <= 10) {
            state_.Level = 5;
            keepsLevel = true;
        }
        if (keepsLevel && !nameAskedThisGame_) {
            nameAskedThisGame_ = true;
            // Level is set before the prompt opens, so the repaint lights the kept band while it is open.
            const std::string name = host_.windows.AskName();
            if (!name.empty()) {
                quizdata::RecordResult(name, state_.Level);
            }
        }
        EnableTakeMoney(false);
        for (const Lifeline lifeline : AllLifelines) {
            Retire(lifeline);
        }
    }
    if (cue != nullptr) {
        host_.cues.PlaySound(cue);
    }
}

void GameFlow::Repaint() {
    for (const Lifeline lifeline : {Lifeline::Audience, Lifeline::FiftyFifty, Lifeline::Phone}) {
        if (!Available(lifeline)) {
            host_.board.CrossOutLifeline(lifeline);
        }
    }
    host_.board.ShowLadder(state_.Level);
}

void GameFlow::TakeMoney() {
    if (!takeMoneyEnabled_) {
        return;
    }
    // Whatever is pending stops here, before the prompt's own event loop could run it: no suspense is judged,
    // no blink levels up and no next question arrives in the board about to be hidden.
    const bool rightAnswerBlinking = TimerRuns(TimerId::RightBlink);
    // Should recording the result fail, the game goes on where it stood: what was pending runs again.
    const ResumeOnFailure resume(host_.clock,
                                 {TimerId::RightBlink, TimerId::Suspense, TimerId::NextQuestion});
    SetTimer(TimerId::RightBlink, false);
    SetTimer(TimerId::Suspense, false);
    SetTimer(TimerId::NextQuestion, false);
    host_.board.ClearLadder();
    CutBlink();
    SetTimer(TimerId::WrongBlink, false);
    if (!nameAskedThisGame_) {
        const std::string name = host_.windows.AskName();
        if (!name.empty()) {
            // During the right-answer blink (or after the win) question Level has just been answered rightly;
            // otherwise it is still open and the prize is that of the one before.
            const std::uint8_t kept =
                rightAnswerBlinking ? state_.Level : static_cast<std::uint8_t>(state_.Level - 1);
            quizdata::RecordResult(name, kept);
        }
        // Only once the result is safely recorded: after a failure the money can be taken again, with a name.
        nameAskedThisGame_ = true;
    }
    // A chosen or blinking panel would otherwise stay lit on the emptied board until the next game.
    host_.board.PaintAnswerPanel(state_.SelectedAnswer, PanelLook::PanelPlain);
    state_.SelectedAnswer = MoneyTaken;
    phase_ = Phase::MoneyTaken;
    EnableTakeMoney(false);
    Clear();
    for (const Lifeline lifeline : AllLifelines) {
        host_.board.SetLifelineCursor(lifeline, false);
    }
    for (const Lifeline lifeline : AllLifelines) {
        Available(lifeline) = false;
    }
    // With the repaint stopped, the clean icons and the plain ladder painted next stay as they are.
    SetTimer(TimerId::Repaint, false);
    host_.board.SetAnswerLabelsVisible(false);
    host_.board.RestoreLifelineIcons();
    host_.board.ClearLadder();
}

void GameFlow::Closing() {
    pool_.SaveUsedRegister();
}

bool GameFlow::CloseFailed() {
    // A read-only folder would otherwise keep the player in for ever.
    return ++failedCloses_ >= 2 && host_.windows.AskQuitWithoutSaving();
}

void GameFlow::DrawAndShow(int tier) {
    state_.CurrentQuestion = pool_.DrawQuestion(tier, random_);
    Show();
}

void GameFlow::Show() {
    const quizdata::questions& q = CurrentQuestionRecord();
    host_.board.ShowQuestion(q);
    state_.Shown = {!q.Answer1.empty(), !q.Answer2.empty(), !q.Answer3.empty(), !q.Answer4.empty()};
    questionShown_ = true;
}

void GameFlow::Clear() {
    host_.board.ClearQuestion();
    state_.Shown = {};
    questionShown_ = false;
}

void GameFlow::EnableTakeMoney(bool enabled) {
    host_.board.SetTakeMoneyEnabled(enabled);
    takeMoneyEnabled_ = enabled;
}

void GameFlow::CutBlink() {
    // A blink cut off mid-way must leave neither its count nor its phase behind: the next blink would start
    // part-way, without its cue, or end on the wrong look.
    state_.BlinkTicks = 0;
    state_.BlinkPhase = 0;
}

void GameFlow::Retire(Lifeline lifeline) {
    host_.board.CrossOutLifeline(lifeline);
    Available(lifeline) = false;
    host_.board.SetLifelineCursor(lifeline, false);
}

bool& GameFlow::Available(Lifeline lifeline) {
    switch (lifeline) {
    case Lifeline::FiftyFifty:
        return state_.FiftyFiftyAvailable;
    case Lifeline::Phone:
        return state_.PhoneAvailable;
    case Lifeline::Audience:
        break;
    }
    return state_.AudienceAvailable;
}

} // namespace game

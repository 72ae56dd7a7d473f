// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/GameFlow.h"

#include "quizdata/ResultsTable.h"

#include <array>
#include <cstddef>
#include <string>

namespace game {

namespace {

constexpr std::uint8_t kBlinkLength = 10; // ticks of a blink
constexpr std::uint8_t kLastQuestion = 15;

constexpr std::uint8_t kNoPanel = 255; // an answer number that no panel, letter or choice has

// The flag that says whether the lifeline may still be used in this game.
template <typename State> auto& AvailableFlag(State& state, Lifeline lifeline) {
    switch (lifeline) {
    case Lifeline::FiftyFifty:
        return state.FiftyFiftyAvailable;
    case Lifeline::Phone:
        return state.PhoneAvailable;
    case Lifeline::Audience:
        break;
    }
    return state.AudienceAvailable;
}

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

    if (pool_.RegisterRunsLow()) {
        pool_.ClearUsedRegister();
    }
    host_.clock.ReseedRandom();
    state_.CurrentQuestion = pool_.DrawQuestion(1, random_);
    // The new game stands from here on; the board follows.
    for (const Lifeline lifeline : AllLifelines) {
        AvailableFlag(state_, lifeline) = true;
    }
    state_.GameStarted = true;
    state_.Level = 1;
    state_.SelectedAnswer = 0;
    phase_ = Phase::Waiting;

    for (int n = 1; n <= 4; ++n) {
        host_.board.PaintAnswerPanel(n, PanelLook::PanelPlain);
    }
    for (const Lifeline lifeline : AllLifelines) {
        host_.board.SetLifelineCursor(lifeline, true);
    }
    host_.board.RestoreLifelineIcons();
    host_.board.ClearLadder();
    host_.board.SetAnswerLabelsVisible(true);
    host_.board.ShowLadder(1);
    host_.board.SetTakeMoneyEnabled(false);
    Show();
}

void GameFlow::ChooseAnswer(int n) {
    // Between questions the letters stay visible, but there is nothing to answer.
    if (n < 1 || n > 4 || phase_ != Phase::Waiting) {
        return;
    }
    const auto k = static_cast<std::uint8_t>(n);
    state_.SelectedAnswer = k;
    phase_ = Phase::Suspense;
    SetTimer(TimerId::Suspense, true);
    host_.board.PaintAnswerPanel(k, PanelLook::PanelChosen);
    host_.cues.Ready(); // for the reveal's cue
    if (state_.Level >= 5) {
        host_.cues.PlaySound(kSuspenseCue);
    }
}

void GameFlow::SuspenseOver() {
    SetTimer(TimerId::Suspense, false);
    if (phase_ != Phase::Suspense) {
        return;
    }
    const std::uint8_t correct = CurrentQuestionRecord().Correct;
    if (correct == state_.SelectedAnswer) {
        // A right answer to the last question is the win: the blink's timer then brings the win window.
        phase_ = state_.Level >= kLastQuestion ? Phase::Won : Phase::CorrectBlink;
        SetTimer(TimerId::RightBlink, true);
    } else {
        // A right-answer number of 0 (a faulty pool) would reopen the lost question to choices: keep a number
        // that names no panel instead, so the game ends as lost.
        state_.SelectedAnswer = correct != 0 ? correct : kNoPanel;
        phase_ = Phase::WrongBlink;
        SetTimer(TimerId::WrongBlink, true);
    }
    // Once a wrong answer is revealed the player knows it: taking the money then would beat the fallback.
    host_.board.SetTakeMoneyEnabled(MoneyCanBeTaken());
}

void GameFlow::RightBlinkTick() {
    if (phase_ == Phase::Won) {
        // The blink's timer keeps running, so the win window comes back to the front on every tick.
        host_.windows.ShowWinWindow();
        return;
    }
    if (phase_ != Phase::CorrectBlink) {
        SetTimer(TimerId::RightBlink, false);
        return;
    }
    // The cue comes last in its tick: a cue that fails then leaves a tick already counted and painted, so the
    // error is reported once and the blink still reaches its tenth tick.
    const char* cue = state_.BlinkTicks == 0 ? (state_.Level < 5 ? kRightCue : kBigRightCue) : nullptr;
    state_.BlinkPhase ^= 1;
    // Already running from the first tick on, so the next question comes 3500 ms after that tick.
    SetTimer(TimerId::NextQuestion, true);
    ++state_.BlinkTicks;
    const std::uint8_t chosen = state_.SelectedAnswer;
    const bool last = state_.BlinkTicks >= kBlinkLength;
    if (last) {
        ++state_.Level;
        state_.BlinkTicks = 0;
        SetTimer(TimerId::RightBlink, false);
        state_.SelectedAnswer = 0;
        phase_ = Phase::Pause;
    }
    host_.board.PaintAnswerPanel(chosen,
                                 state_.BlinkPhase == 1 ? PanelLook::PanelChosen : PanelLook::PanelLit);
    if (last) {
        host_.board.ShowLadder(state_.Level);
        host_.board.PaintAnswerPanel(chosen, PanelLook::PanelPlain);
        Clear();
    }
    if (cue != nullptr) {
        host_.cues.PlaySound(cue);
    }
}

void GameFlow::NextQuestionDue() {
    SetTimer(TimerId::NextQuestion, false);
    if (phase_ != Phase::Pause) {
        return;
    }
    state_.CurrentQuestion = pool_.DrawQuestion(state_.Level <= 5 ? 1 : state_.Level <= 10 ? 2 : 3, random_);
    phase_ = Phase::Waiting;
    Show();
}

void GameFlow::WrongBlinkTick() {
    if (phase_ != Phase::WrongBlink) {
        SetTimer(TimerId::WrongBlink, false);
        return;
    }
    // SelectedAnswer holds the correct answer here; the wrong choice's panel keeps its chosen look.
    const char* cue = state_.BlinkTicks == 0 ? (state_.Level < 5 ? kWrongCue : kBigWrongCue) : nullptr;
    state_.BlinkPhase ^= 1;
    ++state_.BlinkTicks;
    host_.board.PaintAnswerPanel(state_.SelectedAnswer,
                                 state_.BlinkPhase == 1 ? PanelLook::PanelPlain : PanelLook::PanelLit);
    if (state_.BlinkTicks >= kBlinkLength) {
        state_.BlinkTicks = 0;
        SetTimer(TimerId::WrongBlink, false);
        // Lost from here on, whatever fails below: no lifeline, choice or money is taken any more.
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
        host_.board.ClearLadder();
        if (keepsLevel) {
            // Level is set before the prompt opens, so the repaint lights the kept band while it is open.
            const std::string name = host_.windows.AskName();
            if (!name.empty()) {
                quizdata::RecordResult(name, state_.Level);
            }
        }
        host_.board.SetTakeMoneyEnabled(false);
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
        if (!AvailableFlag(state_, lifeline)) {
            host_.board.CrossOutLifeline(lifeline);
        }
    }
    host_.board.ShowLadder(state_.Level);
}

void GameFlow::TakeMoney() {
    if (!MoneyCanBeTaken()) {
        return;
    }
    // During the right-answer blink (or after the win) question Level has just been answered rightly;
    // otherwise it is still open and the prize is that of the one before.
    const bool answeredRightly = phase_ == Phase::CorrectBlink || phase_ == Phase::Won;
    // Whatever is pending stops here, before the prompt's own event loop could run it: no suspense is judged,
    // no blink levels up and no next question arrives in the board about to be hidden.
    constexpr std::array pending{TimerId::RightBlink, TimerId::Suspense, TimerId::NextQuestion};
    std::array<bool, pending.size()> wasRunning{};
    for (std::size_t i = 0; i < pending.size(); ++i) {
        wasRunning[i] = TimerRuns(pending[i]);
        SetTimer(pending[i], false);
    }
    try {
        host_.board.ClearLadder();
        CutBlink();
        const std::string name = host_.windows.AskName();
        if (!name.empty()) {
            const std::uint8_t kept =
                answeredRightly ? state_.Level : static_cast<std::uint8_t>(state_.Level - 1);
            quizdata::RecordResult(name, kept);
        }
    } catch (...) {
        // Should recording the result fail, the game goes on where it stood: what was pending runs again, and
        // the money can be taken again, with a name.
        for (std::size_t i = 0; i < pending.size(); ++i) {
            if (wasRunning[i]) {
                SetTimer(pending[i], true);
            }
        }
        throw;
    }
    // The money is taken once the result is safe; the board follows.
    const std::uint8_t chosen = state_.SelectedAnswer;
    state_.SelectedAnswer = MoneyTaken;
    phase_ = Phase::MoneyTaken;
    for (const Lifeline lifeline : AllLifelines) {
        AvailableFlag(state_, lifeline) = false;
    }
    // With the repaint stopped, the clean icons and the plain ladder painted next stay as they are.
    SetTimer(TimerId::Repaint, false);

    // A chosen or blinking panel would otherwise stay lit on the emptied board until the next game.
    host_.board.PaintAnswerPanel(chosen, PanelLook::PanelPlain);
    host_.board.SetTakeMoneyEnabled(false);
    Clear();
    for (const Lifeline lifeline : AllLifelines) {
        host_.board.SetLifelineCursor(lifeline, false);
    }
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

bool GameFlow::MoneyCanBeTaken() const {
    switch (phase_) {
    case Phase::CorrectBlink:
    case Phase::Pause:
    case Phase::Won:
        return true;
    case Phase::Waiting:
    case Phase::Suspense:
        // Only once a right answer of this game has been revealed: question 1 has nothing to take yet.
        return state_.Level > 1;
    case Phase::BeforeFirstGame:
    case Phase::WrongBlink:
    case Phase::Lost:
    case Phase::MoneyTaken:
        break;
    }
    return false;
}

bool GameFlow::LifelineMayAct(Lifeline lifeline) const {
    if (!AvailableFlag(state_, lifeline)) {
        return false;
    }
    switch (phase_) {
    case Phase::Waiting:
    case Phase::Suspense:
    case Phase::WrongBlink:
    case Phase::Won:
        return true;
    case Phase::CorrectBlink:
        // The next question is on its way: the friend and the audience would be asked about a question
        // already answered, while 50:50 still finds the four answers on the board.
        return lifeline == Lifeline::FiftyFifty;
    case Phase::BeforeFirstGame:
    case Phase::Pause:
    case Phase::Lost:
    case Phase::MoneyTaken:
        break;
    }
    return false;
}

void GameFlow::Show() {
    const quizdata::questions& q = CurrentQuestionRecord();
    host_.board.ShowQuestion(q);
    state_.Shown = {!q.Answer1.empty(), !q.Answer2.empty(), !q.Answer3.empty(), !q.Answer4.empty()};
}

void GameFlow::Clear() {
    host_.board.ClearQuestion();
    state_.Shown = {};
}

void GameFlow::CutBlink() {
    // A blink cut off mid-way must leave neither its count nor its phase behind: the next blink would start
    // part-way, without its cue, or end on the wrong look.
    state_.BlinkTicks = 0;
    state_.BlinkPhase = 0;
}

void GameFlow::Retire(Lifeline lifeline) {
    host_.board.CrossOutLifeline(lifeline);
    AvailableFlag(state_, lifeline) = false;
    host_.board.SetLifelineCursor(lifeline, false);
}

} // namespace game

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Random.h"
#include "game/GameState.h"
#include "game/Host.h"
#include "quizdata/QuestionPool.h"

#include <cstdint>

namespace game {

// The main window's game logic: one game after another, from the new game through the suspense, the blinks
// and the pauses to the win, the loss or the money taken. Each method is one event handler of the main
// window, named after the control and event the window layer forwards: SpeedButton1 is the new-game button,
// SpeedButton2 take the money, Label1/Label2/Label3/Label8 answers 1 to 4, Image11/Image13/Image14 the 50:50,
// phone and audience icons. Handlers run one at a time on the user-interface thread, except that a timer tick
// may arrive while AskName is open. Errors of the pool, the results file and the sounds leave the handler at
// the failing step; what was done before it stays done.
class GameFlow {
  public:
    // The flow keeps the references for its lifetime; random is the generator the clock reseeds.
    GameFlow(quizdata::QuestionPool& pool, base::Random& random, const Host& host);
    GameFlow(const GameFlow&) = delete;
    GameFlow& operator=(const GameFlow&) = delete;

    // Main window shown: loads the question pool and the used-question register, then paints the board plain.
    void FormShow();
    // New game: stops the game timers, draws question 1 and resets the board and the lifelines.
    void SpeedButton1Click();
    // Answer 1..4 chosen (text or letter, any mouse button). Accepted only while a question is shown and no
    // answer is chosen.
    void Label1MouseDown() { ChooseAnswer(1); }
    void Label2MouseDown() { ChooseAnswer(2); }
    void Label3MouseDown() { ChooseAnswer(3); }
    void Label8MouseDown() { ChooseAnswer(4); }
    // Answer n (1..4) chosen: the handler of that answer's labels. Any other number is ignored.
    void ChooseAnswerNumber(int n);
    // Suspense over: judges the choice and starts the right or the wrong blink.
    void Timer3Timer();
    // Right-answer blink tick; at question 15 every tick shows the win window instead.
    void Timer1Timer();
    // Wrong-answer blink tick; the tenth ends the game at its fallback level.
    void Timer2Timer();
    // Next question due.
    void Timer5Timer();
    // Periodic repaint: crosses on used lifelines, the band of Level on the ladder.
    void Timer4Timer();
    // Take the money. Ignored while the take-the-money button is disabled.
    void SpeedButton2Click();
    // Main window closing: writes the used-question register. A failure leaves the window open.
    void FormClose();
    // The close's save failed; its error is shown. Returns true when the window is to close all the same: the
    // first failure keeps it open, so the player can make room and close again; from the second on, the
    // player is asked whether to quit without saving.
    bool FormCloseFailed();

    // 50:50: acts in a started game while the lifeline is unused and all four answers are shown; plays its
    // cue first (a failed cue leaves the lifeline unused), then takes two wrong answers off the board.
    void Image11Click();
    // Phone a friend: acts in a started game while the lifeline is unused and no next question is pending.
    void Image13Click();
    // Ask the audience: acts like the phone; every click, acting or not, ends with the four bars at 0.
    void Image14Click();
    // The icon of the lifeline clicked: the handler of that icon.
    void LifelineClick(Lifeline lifeline);

    GameState& State() { return state_; }
    const GameState& State() const { return state_; }
    Phase CurrentPhase() const { return phase_; }
    // The question on the board as CurrentQuestion names it (the empty record 0 before the first draw).
    const quizdata::questions& CurrentQuestionRecord() const;

  private:
    void ChooseAnswer(std::uint8_t k);
    void DrawAndShow(int tier);
    void Show();
    void Clear();
    void EnableTakeMoney(bool enabled);
    void CutBlink();
    // A used lifeline: crossed out, unavailable, with the no-drop cursor.
    void Retire(Lifeline lifeline);
    bool& Available(Lifeline lifeline);
    void SetTimer(TimerId id, bool enabled) { host_.clock.Timer(id).SetEnabled(enabled); }
    bool TimerRuns(TimerId id) { return host_.clock.Timer(id).Enabled(); }

    quizdata::QuestionPool& pool_;
    base::Random& random_;
    Host host_;
    GameState state_;
    Phase phase_ = Phase::BeforeFirstGame;
    // What the board shows, as the flow last set it: choices need a question on the board, and the
    // take-the-money button delivers no click while disabled.
    bool questionShown_ = false;
    bool takeMoneyEnabled_ = false;
    // One name per game at most, even when a failed RecordResult left take the money enabled after a loss.
    bool nameAskedThisGame_ = false;
    int failedCloses_ = 0;
};

// The win window's logic.
class WinWindowLogic {
  public:
    explicit WinWindowLogic(Windows& windows) : windows_(windows) {}
    // Win window closing: closes the main window, which ends the program.
    void FormClose() { windows_.CloseMainWindow(); }

  private:
    Windows& windows_;
};

} // namespace game

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Random.h"
#include "game/GameState.h"
#include "game/Host.h"
#include "quizdata/QuestionPool.h"

#include <cstdint>

namespace game {

// The board window's game logic: one game after another, from the new game through the suspense, the blinks
// and the pauses to the win, the loss or the money taken. It is a machine that decides by the phase of the
// game (Phase): each public method is one event of the board, as the window layer forwards it (a button, an
// answer or a lifeline icon pressed, a timer's tick, the window shown or closing), and what it does depends
// on the phase, as this table states it ("-": refused, nothing changes):
//
//                    Before  Waiting  Suspense  CorrectBlink  Pause  WrongBlink  Lost  MoneyTaken  Won
//   NewGame          new     new      new       new           new    new         new   new         new
//   ChooseAnswer     -       choose   -         -             -      -           -     -           -
//   TakeMoney        -       Q2+      Q2+       take          take   -           -     -           take
//   50:50            -       use      use       use           -      use         -     -           use
//   phone, audience  -       use      use       -             -      use         -     -           use
//   SuspenseOver     -       -        verdict   -             -      -           -     -           -
//   RightBlinkTick   -       -        -         blink         -      -           -     -           win window
//   WrongBlinkTick   -       -        -         -             -      blink       -     -           -
//   NextQuestionDue  -       -        -         -             next   -           -     -           -
//
// Before: before the first game. Q2+: from question 2 on, once a right answer of the game was revealed. A
// lifeline is used only while it is still available (50:50 besides only with all four answers shown), and
// every audience click ends with the bars at 0. A timer that ticks in a phase that refuses it is stopped.
// BoardShown, Repaint, Closing and CloseFailed act in every phase.
//
// The phase changes at the step that makes it true, before the board is brought up to it: a board operation,
// a cue or the results file failing afterwards leaves the board behind, never the game half in one phase and
// half in another. Taking the money is the one phase change that waits for the results file, since a result
// that cannot be recorded leaves the game going on.
//
// Handlers run one at a time on the user-interface thread, except that a timer tick may arrive while AskName
// is open. Errors of the pool, the results file and the sounds leave the handler at the failing step; what
// was done before it stays done.
class GameFlow {
  public:
    // The flow keeps the references for its lifetime; random is the generator the clock reseeds.
    GameFlow(quizdata::QuestionPool& pool, base::Random& random, const Host& host);
    GameFlow(const GameFlow&) = delete;
    GameFlow& operator=(const GameFlow&) = delete;

    // The board shown: loads the question pool and the used-question register, then paints the board plain.
    void BoardShown();
    // New game: stops the game timers, draws question 1 and resets the board and the lifelines.
    void NewGame();
    // Answer n (1..4) chosen (its text or its letter, any mouse button); any other number is ignored.
    void ChooseAnswer(int n);
    // Suspense over: judges the choice and starts the right or the wrong blink.
    void SuspenseOver();
    // Right-answer blink tick; at question 15 every tick shows the win window instead.
    void RightBlinkTick();
    // Wrong-answer blink tick; the tenth ends the game at its fallback level.
    void WrongBlinkTick();
    // Next question due.
    void NextQuestionDue();
    // Periodic repaint: crosses on used lifelines, the band of Level on the ladder.
    void Repaint();
    // Take the money: asks for a name, records the level kept and ends the game.
    void TakeMoney();
    // The board window closing: writes the used-question register. A failure leaves the window open.
    void Closing();
    // The close's save failed; its error is shown. Returns true when the window is to close all the same: the
    // first failure keeps it open, so the player can make room and close again; from the second on, the
    // player is asked whether to quit without saving.
    bool CloseFailed();

    // The icon of a lifeline clicked. 50:50 plays its cue first (a failed cue leaves the lifeline unused),
    // then takes two wrong answers off the board; the phone and the audience show their windows.
    void UseLifeline(Lifeline lifeline);

    GameState& State() { return state_; }
    const GameState& State() const { return state_; }
    Phase CurrentPhase() const { return phase_; }
    // The question on the board as CurrentQuestion names it (the empty record 0 before the first draw).
    const quizdata::questions& CurrentQuestionRecord() const;

  private:
    void UseFiftyFifty();
    void PhoneAFriend();
    void AskTheAudience();
    // The guards that the phase alone does not settle.
    bool MoneyCanBeTaken() const;
    bool LifelineMayAct(Lifeline lifeline) const;
    // The question CurrentQuestion names onto the board, and off it.
    void Show();
    void Clear();
    void CutBlink();
    // A used lifeline: crossed out, unavailable, with the no-drop cursor.
    void Retire(Lifeline lifeline);
    void SetTimer(TimerId id, bool enabled) { host_.clock.Timer(id).SetEnabled(enabled); }
    bool TimerRuns(TimerId id) { return host_.clock.Timer(id).Enabled(); }

    quizdata::QuestionPool& pool_;
    base::Random& random_;
    Host host_;
    GameState state_;
    Phase phase_ = Phase::BeforeFirstGame;
    int failedCloses_ = 0;
};

// The win window's logic.
class WinWindowLogic {
  public:
    explicit WinWindowLogic(Windows& windows) : windows_(windows) {}
    // The win window closing: closes the board window, which ends the program.
    void Closing() { windows_.CloseMainWindow(); }

  private:
    Windows& windows_;
};

} // namespace game

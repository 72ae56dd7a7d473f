#pragma once

#include "game/GameHost.h"
#include "game/GameState.h"
#include "platform/Random.h"
#include "quizdata/QuestionPool.h"

#include <cstdint>

namespace game {

// The main window's game logic: one game after another, from the new game through the suspense, the blinks
// and the pauses to the win, the loss or the money taken. Each method is one event handler of the main
// window; the window layer forwards its events here. Handlers run one at a time on the user-interface thread,
// except that a timer tick may arrive while AskName is open. Errors of the pool, the results file and the
// sounds leave the handler at the failing step; what was done before it stays done.
class GameFlow {
  public:
    // The flow keeps the three references for its lifetime; random is the generator the host reseeds.
    GameFlow(quizdata::QuestionPool& pool, platform::Random& random, GameHost& host);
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

    // 50:50: acts in a started game while the lifeline is unused and all four answer texts are shown; plays
    // its cue first (a failed cue leaves the lifeline unused), then empties two wrong answers' captions.
    void Image11Click();
    // Phone a friend: acts in a started game while the lifeline is unused and no next question is pending.
    void Image13Click();
    // Ask the audience: acts like the phone; every click, acting or not, ends with the four bars at 0.
    void Image14Click();

    GameState& State() { return state_; }
    const GameState& State() const { return state_; }
    // The question on the board as CurrentQuestion names it (the empty record 0 before the first draw).
    const quizdata::questions& CurrentQuestionRecord() const;

  private:
    void ChooseAnswer(std::uint8_t k);
    void DrawAndShow(int tier);
    void Show();
    void Clear();
    void EnableTakeMoney(bool enabled);
    void SetTimer(TimerId id, bool enabled) { host_.Timer(id).SetEnabled(enabled); }
    bool TimerRuns(TimerId id) { return host_.Timer(id).Enabled(); }

    quizdata::QuestionPool& pool_;
    platform::Random& random_;
    GameHost& host_;
    GameState state_;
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
    explicit WinWindowLogic(GameHost& host) : host_(host) {}
    // Win window closing: closes the main window, which ends the program.
    void FormClose() { host_.CloseMainWindow(); }

  private:
    GameHost& host_;
};

} // namespace game

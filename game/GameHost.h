#pragma once

#include "quizdata/QuestionPool.h"

#include <cstdint>
#include <string>

namespace game {

// The three lifeline icon displays of the main window.
enum class LifelineIcon { Image11, Image13, Image14 }; // 50:50, phone a friend, ask the audience

// The three looks of an answer panel.
enum class PanelLook { PanelPlain, PanelChosen, PanelLit };

// The timers the game drives: the main window's Timer1..Timer5 and the audience window's own Timer1.
enum class TimerId { Timer1, Timer2, Timer3, Timer4, Timer5, AudienceTimer1 };

// A timer as the game sees it. Its tick reaches the game through the handler the window layer wires to it
// (Timer1 -> GameFlow::Timer1Timer, ..., AudienceTimer1 -> AudiencePoll::Timer1Timer).
class GameTimer {
  public:
    virtual ~GameTimer() = default;

    // Enabling a disabled timer starts its full interval from now; enabling an enabled one leaves its
    // countdown running; disabling stops it. Never fails.
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
};

// Everything outside the game logic: the board, the sounds, the name prompt, the secondary windows, the
// timers and the reseeding of the program's one random generator. The window layer implements it over Qt; the
// tests implement it as a recording board with a virtual clock. Intervals: Timer1 and Timer2 80 ms, Timer3
// 1500 ms, Timer4 100 ms, Timer5 3500 ms, AudienceTimer1 1000 ms. At start only Timer4 runs.
//
// Answer numbers n are 1..4 (1 top left, 2 top right, 3 bottom left, 4 bottom right). Texts are GEORGIAN-PS
// bytes. Any operation may throw a platform::AppError; the game lets it leave the handler that called it.
class GameHost {
  public:
    virtual ~GameHost() = default;

    // The question box gets q.Question as its whole text, the answer captions 1..4 get q.Answer1..q.Answer4.
    virtual void ShowQuestion(const quizdata::questions& q) = 0;
    // Empties the question box and the four answer captions; the letter labels keep their letters.
    virtual void ClearQuestion() = 0;
    // The caption of answer label n as it stands; empty means the answer is not shown. Requires 1 <= n <= 4.
    virtual std::string AnswerCaption(int n) const = 0;
    // Empties the caption of answer label n (50:50). Requires 1 <= n <= 4.
    virtual void EmptyAnswerCaption(int n) = 0;

    // Paints answer panel n in the look given; n outside 1..4 paints nothing.
    virtual void PaintAnswerPanel(int n, PanelLook look) = 0;
    // The plain ladder with the band of level lit (no band for 0).
    virtual void ShowLadder(std::uint8_t level) = 0;
    // The plain ladder, no band lit.
    virtual void ClearLadder() = 0;
    // The red cross over a lifeline icon.
    virtual void CrossOutLifeline(LifelineIcon icon) = 0;
    // The three clean icons over the visible ones.
    virtual void RestoreLifelineIcons() = 0;
    // Shows or hides the eight answer labels (texts and letters) together.
    virtual void SetAnswerLabelsVisible(bool visible) = 0;
    // Enables or disables the take-the-money button; a disabled button delivers no click.
    virtual void SetTakeMoneyEnabled(bool enabled) = 0;
    // Hand-point cursor on the icon when usable, no-drop cursor when not.
    virtual void SetLifelineCursor(LifelineIcon icon, bool usable) = 0;

    // Stops what the main window's player plays and starts the file; returns at once. Throws the media
    // player's error when the file cannot be opened.
    virtual void PlaySound(const std::string& file) = 0;
    // The same on the audience window's own player.
    virtual void PlayAudienceSound(const std::string& file) = 0;

    // The modal name prompt ("$Money$", "Enter Name", default "Name"): the edited text on OK, "Name" on
    // Cancel or close. Timers go on ticking while it is open.
    virtual std::string AskName() = 0;
    // Asks, in a modal prompt, whether to quit without saving which questions were asked, telling what that
    // loses. True to quit; the default answer, and closing the prompt, stay. Timers go on ticking meanwhile.
    virtual bool AskQuitWithoutSaving() = 0;

    // Makes the win window visible and brings it to the front.
    virtual void ShowWinWindow() = 0;
    // Closes the main window (which runs its close handler and, when that succeeds, ends the program).
    virtual void CloseMainWindow() = 0;
    // Shows the phone window non-modally; it is activated, which runs PhoneFriend::FormActivate.
    virtual void ShowPhoneWindow() = 0;
    // The caption of the phone window's Label3: the friend's answer.
    virtual void SetPhoneAnswer(const std::string& letter) = 0;
    // Shows the audience window non-modally; it is activated, which runs AudiencePoll::FormActivate.
    virtual void ShowAudienceWindow() = 0;
    // The progress value (0..100) of the audience window's Gauge1..Gauge4 for answer n. Requires 1 <= n <= 4.
    virtual void SetGauge(int n, int value) = 0;

    virtual GameTimer& Timer(TimerId id) = 0;

    // Reseeds the program's random generator from the time of day, to the millisecond.
    virtual void ReseedRandom() = 0;
};

} // namespace game

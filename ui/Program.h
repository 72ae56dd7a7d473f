// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Random.h"
#include "game/GameFlow.h"
#include "game/Host.h"
#include "game/Lifelines.h"
#include "quizdata/QuestionPool.h"
#include "ui/BoardPainter.h"

#include <memory>

namespace ui {

class BoardWindow;
class ResultsWindow;
class PhoneWindow;
class AudienceWindow;
class AboutWindow;
class WinWindow;
class WindowTimer;

// The whole program: its six windows, created in the order board, results, phone, audience, about, win; the
// game logic; and the wiring between them. It stands for everything the game reaches outside its rules: the
// board operations reach the main window and its pictures, the cues the windows' players, the prompts and
// windows the secondary windows, the timers are the windows' own.
//
// The board window is made with the program. The five others, which nobody sees at start, are made right
// after the board's first frame is on the screen, so that the player gets the board sooner; anything that
// needs one of them earlier (an accessor, a handler) makes all five then, in their order.
class Program : public game::Board, public game::Cues, public game::Windows, public game::Clock {
  public:
    Program();
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the board window, which loads the pool and paints the board before it first appears; the
    // secondary windows follow its first frame.
    void Start();

    ui::BoardWindow& BoardWindow() { return *board_; }
    ui::ResultsWindow& ResultsWindow() { return *Secondary().results; }
    ui::PhoneWindow& PhoneWindow() { return *Secondary().phone; }
    ui::AudienceWindow& AudienceWindow() { return *Secondary().audience; }
    ui::AboutWindow& AboutWindow() { return *Secondary().about; }
    ui::WinWindow& WinWindow() { return *Secondary().win; }
    game::GameFlow& Flow() { return flow_; }
    game::AudiencePoll& Poll() { return audience_; }
    quizdata::QuestionPool& Pool() { return pool_; }
    base::Random& Random() { return random_; }
    BoardPainter& Painter() { return painter_; }

    // The best-results button: shows the results window, then fills its rows from "results.txt" afresh.
    void ShowBestResults();
    // The about button: shows the about window.
    void ShowAbout();

    // game::Board
    void ShowQuestion(const quizdata::questions& q) override;
    void ClearQuestion() override;
    void EmptyAnswerCaption(int n) override;
    void SetAnswerLabelsVisible(bool visible) override;
    void PaintAnswerPanel(int n, game::PanelLook look) override;
    void ShowLadder(std::uint8_t level) override;
    void ClearLadder() override;
    void CrossOutLifeline(game::Lifeline lifeline) override;
    void RestoreLifelineIcons() override;
    void SetLifelineCursor(game::Lifeline lifeline, bool usable) override;
    void SetTakeMoneyEnabled(bool enabled) override;
    // game::Cues
    void PlaySound(const std::string& file) override;
    void PlayAudienceSound(const std::string& file) override;
    void Ready() noexcept override;
    // game::Windows
    std::string AskName() override;
    bool AskQuitWithoutSaving() override;
    void ShowWinWindow() override;
    void CloseMainWindow() override;
    void ShowPhoneWindow() override;
    void SetPhoneAnswer(const std::string& letter) override;
    void ShowAudienceWindow() override;
    void SetAudienceBar(int n, int value) override;
    // game::Clock
    game::GameTimer& Timer(game::TimerId id) override;
    void ReseedRandom() override;

  private:
    struct SecondaryWindows {
        std::unique_ptr<ui::ResultsWindow> results;
        std::unique_ptr<ui::PhoneWindow> phone;
        std::unique_ptr<ui::AudienceWindow> audience;
        std::unique_ptr<ui::AboutWindow> about;
        std::unique_ptr<ui::WinWindow> win;
    };
    void WireBoardWindow();
    // The window's timer that plays the game's timer id.
    ui::WindowTimer& WindowTimerOf(game::TimerId id);
    // The secondary windows, made and wired on first use.
    SecondaryWindows& Secondary();
    game::Host Host() { return {*this, *this, *this, *this}; }

    quizdata::QuestionPool pool_;
    base::Random random_;
    BoardPainter painter_;
    std::unique_ptr<ui::BoardWindow> board_;
    SecondaryWindows secondary_;
    game::GameFlow flow_;
    game::PhoneFriend phone_;
    game::AudiencePoll audience_;
    game::WinWindowLogic win_;
};

} // namespace ui

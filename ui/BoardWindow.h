// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/Lifeline.h"
#include "platform/GameTimer.h"
#include "platform/MediaPlayer.h"
#include "ui/ImageView.h"
#include "ui/LineLabel.h"

#include <QLabel>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

class QKeyEvent;
class QPushButton;
class QTextEdit;

namespace ui {

// A text label of the board that reports a press of any mouse button: the answers are chosen that way.
class PressLabel : public LineLabel {
  public:
    using LineLabel::LineLabel;
    std::function<void()> onPress;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The main window: the game board. It holds the controls, shows what it is told and forwards every event to
// the handler wired to it; the rules of the game live elsewhere.
class TForm1 : public QWidget {
  public:
    explicit TForm1(QWidget* parent = nullptr);

    // Event handlers, wired by the program.
    std::function<void()> onFormShow;               // first shown, before the window is painted
    std::function<void()> onFirstFrame;             // once, as soon as the first frame is on the screen
    std::function<void()> onFormClose;              // closing: throwing keeps the window open
    std::function<bool()> onFormCloseFailed;        // after onFormClose threw: true closes the window anyway
    std::function<void()> onNewGame;                // SpeedButton1
    std::function<void()> onTakeMoney;              // SpeedButton2
    std::function<void()> onBestResults;            // SpeedButton3
    std::function<void()> onAbout;                  // SpeedButton4
    std::function<void(int answer)> onAnswer;       // answer 1..4, from its text or its letter
    std::function<void(game::Lifeline)> onLifeline; // Image11, Image13 or Image14 clicked

    // The question box gets the question as its whole text, Label1..Label4 the answers (GEORGIAN-PS bytes),
    // each laid out up to geometry::MaxLaidOutBytes; QuestionText and AnswerCaption keep them whole.
    void ShowQuestion(const std::string& question, const std::array<std::string, 4>& answers);
    // Empties the question box and the four answer captions; the letters stay.
    void ClearQuestion();
    // The caption of answer label n (1..4) as GEORGIAN-PS bytes.
    const std::string& AnswerCaption(int n) const { return captions_.at(static_cast<std::size_t>(n - 1)); }
    void SetAnswerCaption(int n, const std::string& text);
    const std::string& QuestionText() const { return question_; }
    void SetAnswerLabelsVisible(bool visible);
    void SetTakeMoneyEnabled(bool enabled);
    void SetLifelineCursor(game::Lifeline lifeline, bool usable);

    // Controls, bottom of the stacking order first.
    ImageView* Image1; // question frame
    ImageView* Image2; // answer panels 1..4
    ImageView* Image3;
    ImageView* Image4;
    ImageView* Image5;
    PressLabel* Label1; // answer texts 1..4
    PressLabel* Label2;
    PressLabel* Label3;
    PressLabel* Label4;
    PressLabel* Label5; // letters ა ბ გ დ
    PressLabel* Label6;
    PressLabel* Label7;
    PressLabel* Label8;
    ImageView* Image9;         // prize ladder
    QPushButton* SpeedButton1; // new game
    QPushButton* SpeedButton2; // take the money
    QPushButton* SpeedButton3; // best results
    QPushButton* SpeedButton4; // about
    ImageView* Image11;        // lifeline icons: 50:50
    ImageView* Image13;        // phone a friend
    ImageView* Image14;        // ask the audience
    ImageView* Image18;        // the host
    // The question box, on top of them all. Made when first needed, at the latest right after the window's
    // first frame: empty it shows only black, as the window beneath it does, and making it loads two fonts
    // (its own, and the application's, in which a new box lays out its empty text).
    QTextEdit* RichEdit1();
    platform::MediaPlayer MediaPlayer1;
    platform::GameTimer* Timer1; // right-answer blink
    platform::GameTimer* Timer2; // wrong-answer blink
    platform::GameTimer* Timer3; // suspense
    platform::GameTimer* Timer4; // repaint
    platform::GameTimer* Timer5; // pause before the next question

    ImageView* AnswerPanel(int n) const;
    ImageView* LifelineIcon(game::Lifeline lifeline) const;
    PressLabel* AnswerLabel(int n) const;
    PressLabel* AnswerLetter(int n) const;

    // The answer (1..4) a key stands for while the board is active: 1 to 4, the Georgian letters ა ბ გ დ and
    // the Latin a b c d; 0 for any other key or with Ctrl, Alt or Meta held.
    static int AnswerForKey(const QKeyEvent& event);

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Answers by key, as a click on the answer's letter; every other key is left to the window as before.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Fits the answer texts and letters to their captions, the letters on their texts' baselines and in one
    // size; once, when the labels are first needed (a caption set, or the labels shown).
    void FitAnswerLabels();

    std::string question_;
    std::array<std::string, 4> captions_;
    QTextEdit* richEdit1_ = nullptr;
    bool shownOnce_ = false;
    bool paintedOnce_ = false;
    bool labelsFitted_ = false;
};

} // namespace ui

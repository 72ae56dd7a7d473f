// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/Lifeline.h"
#include "platform/BackingStore.h"
#include "platform/MediaPlayer.h"
#include "ui/ImageView.h"
#include "ui/LineLabel.h"
#include "ui/WindowTimer.h"

#include <QLabel>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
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

// The board window, the program's main window (the layout's TForm1, its single instance Form1). It holds the
// controls, shows what it is told and forwards every event to the handler wired to it; the rules of the game
// live elsewhere.
class BoardWindow : public QWidget {
  public:
    explicit BoardWindow(QWidget* parent = nullptr);

    // Event handlers, wired by the program.
    std::function<void()> onShown;      // first shown, before the window is painted (FormShow)
    std::function<void()> onFirstFrame; // once, as soon as the first frame is on the screen
    // The device pixel ratio the window is drawn at (devicePixelRatioF()) is not the one it was last told
    // of: before it is first shown and painted, and when it moves to a screen of another density or its
    // screen's density changes. Runs before the window's controls paint.
    std::function<void(qreal ratio)> onDeviceRatio;
    std::function<void()> onClosing;     // closing, throwing keeps the window open (FormClose)
    std::function<bool()> onCloseFailed; // after onClosing threw: true closes the window anyway
    std::function<void()> onNewGame;     // SpeedButton1Click
    std::function<void()> onTakeMoney;   // SpeedButton2Click
    std::function<void()> onBestResults; // SpeedButton3Click
    std::function<void()> onAbout;       // SpeedButton4Click
    // Answer 1..4 chosen, by its text or its letter (Label1MouseDown, Label2MouseDown, Label3MouseDown,
    // Label8MouseDown); a lifeline's icon clicked (Image11Click, Image13Click, Image14Click).
    std::function<void(int answer)> onAnswer;
    std::function<void(game::Lifeline)> onLifeline;

    // The question box gets the question as its whole text, the answer labels the answers (GEORGIAN-PS
    // bytes), each laid out up to geometry::MaxLaidOutBytes; QuestionText and AnswerCaption keep them whole.
    void ShowQuestion(const std::string& question, const std::array<std::string, 4>& answers);
    // Empties the question box and the four answer captions; the letters stay.
    void ClearQuestion();
    // Takes answer n (1..4) off the board (50:50): its caption emptied and its letter hidden with it, until
    // the next question is shown.
    void RemoveAnswer(int n);
    // The caption of answer label n (1..4) as GEORGIAN-PS bytes.
    const std::string& AnswerCaption(int n) const { return captions_.at(static_cast<std::size_t>(n - 1)); }
    void SetAnswerCaption(int n, const std::string& text);
    const std::string& QuestionText() const { return question_; }
    void SetAnswerLabelsVisible(bool visible);
    void SetTakeMoneyEnabled(bool enabled);
    void SetLifelineCursor(game::Lifeline lifeline, bool usable);

    // Controls, bottom of the stacking order first; the answer panels, texts, letters and the lifeline icons
    // are reached through AnswerPanel, AnswerLabel, AnswerLetter and LifelineIcon.
    ImageView* questionFrame;       // Image1
    ImageView* ladder;              // Image9: the prize ladder
    QPushButton* newGameButton;     // SpeedButton1
    QPushButton* takeMoneyButton;   // SpeedButton2
    QPushButton* bestResultsButton; // SpeedButton3
    QPushButton* aboutButton;       // SpeedButton4
    ImageView* hostPicture;         // Image18
    // The question box (RichEdit1), on top of them all. Made when first needed, at the latest right after the
    // window's first frame: empty it shows only black, as the window beneath it does, and making it loads two
    // fonts (its own, and the application's, in which a new box lays out its empty text).
    QTextEdit* QuestionBox();
    platform::MediaPlayer player;   // MediaPlayer1: the board's cues
    WindowTimer* rightBlinkTimer;   // Timer1 (its tick: Timer1Timer)
    WindowTimer* wrongBlinkTimer;   // Timer2 (Timer2Timer)
    WindowTimer* suspenseTimer;     // Timer3 (Timer3Timer)
    WindowTimer* repaintTimer;      // Timer4 (Timer4Timer)
    WindowTimer* nextQuestionTimer; // Timer5 (Timer5Timer): the pause before the next question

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
    void CheckDeviceRatio();

    // Answers 1..4: the panels Image2, Image3, Image4, Image5, the texts Label1, Label2, Label3, Label4 and
    // the letters ა ბ გ დ Label5, Label6, Label7, Label8. The lifeline icons: Image11, Image13, Image14.
    std::array<ImageView*, 4> answerPanels_{};
    std::array<PressLabel*, 4> answerLabels_{};
    std::array<PressLabel*, 4> answerLetters_{};
    std::array<ImageView*, game::LifelineCount> lifelineIcons_{};
    std::string question_;
    std::array<std::string, 4> captions_;
    QTextEdit* questionBox_ = nullptr;
    bool shownOnce_ = false;
    bool paintedOnce_ = false;
    std::unique_ptr<platform::BackingStoreWarmer> warmer_; // from the first show to the first frame
    qreal toldRatio_ = 0; // the device pixel ratio onDeviceRatio last had, 0 none yet
    bool labelsFitted_ = false;
    bool labelsVisible_ = false;
};

} // namespace ui

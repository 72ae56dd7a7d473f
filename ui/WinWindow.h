// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/FormStyle.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QTextEdit;

namespace ui {

// The win window (the layout's TForm7, Form7): the winner types a name, presses "ready" (or Enter) and sends
// the code shown to the author. Closing it closes the board window (through onClose), which ends the program.
class WinWindow : public QWidget {
  public:
    explicit WinWindow(QWidget* parent = nullptr);

    // Where the layout opens the window, relative to the board.
    LayoutPlace place;

    // The longest name the name box takes: its code, three digits a letter at most, is read whole in the
    // code box.
    static constexpr int LongestName = 32;

    // Asked to close the board window (FormClose); the win window stays while the board refuses to close.
    std::function<void()> onClose;

    // A new win: the name box empty and editable, the code box empty, for the winner of this game.
    void NewWinner();
    // "ready" pressed, or Enter in the name box (SpeedButton1Click): turns the typed name into the code.
    void ShowWinnerCode();
    // The code shown.
    QString Code() const;

    QLineEdit* nameEdit;      // Edit1: the winner's name
    QPushButton* readyButton; // SpeedButton1: "ready"
    QTextEdit* codeBox;       // Edit2: the code, whole, read-only but selectable
    QTextEdit* instructions;  // RichEdit1: what to send, and where

  private:
    static void SelectWhole(QLineEdit* edit);

  protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

// The lines of the win window's text (GEORGIAN-PS), for the author's addresses in UTF-8: what to send to the
// author, and where (seven lines). Without an
// e-mail address or a web site, the lines that would name them tell the winner to keep the name and the code.
std::vector<std::string> WinInstructions(const std::string& email, const std::string& webSite);

} // namespace ui

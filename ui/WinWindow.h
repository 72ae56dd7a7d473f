// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;
class QTextEdit;

namespace ui {

// The win window (the layout's TForm7, Form7): the winner types a name, presses "ready" and sends the code
// shown to the author. Closing it closes the board window (through onClose), which ends the program.
class WinWindow : public QWidget {
  public:
    explicit WinWindow(QWidget* parent = nullptr);

    // Asked to close the board window (FormClose); the win window stays while the board refuses to close.
    std::function<void()> onClose;

    // "ready" pressed (SpeedButton1Click): turns the typed name into the code.
    void ShowWinnerCode();

    QLineEdit* nameEdit;      // Edit1: the winner's name
    QPushButton* readyButton; // SpeedButton1: "ready"
    QLineEdit* codeEdit;      // Edit2: the code
    QTextEdit* instructions;  // RichEdit1: what to send, and where

  private:
    static void SelectWhole(QLineEdit* edit);

  protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

} // namespace ui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;
class QTextEdit;

namespace ui {

// The win window: the winner types a name, presses "ready" and sends the code shown to the author.
// Closing it closes the main window (through onClose), which ends the program.
class TForm7 : public QWidget {
  public:
    explicit TForm7(QWidget* parent = nullptr);

    // Asked to close the main window; the win window stays while the main window refuses to close.
    std::function<void()> onClose;

    void SpeedButton1Click(); // "ready": turns the typed name into the code

    QLineEdit* Edit1;          // the winner's name
    QPushButton* SpeedButton1; // "ready"
    QLineEdit* Edit2;          // the code
    QTextEdit* RichEdit1;      // what to send, and where

  private:
    static void SelectWhole(QLineEdit* edit);

  protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

} // namespace ui

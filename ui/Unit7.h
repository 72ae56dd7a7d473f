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

    void SpeedButton1Click();

    QLineEdit* Edit1;
    QPushButton* SpeedButton1;
    QLineEdit* Edit2;
    QTextEdit* RichEdit1;

  protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

} // namespace ui

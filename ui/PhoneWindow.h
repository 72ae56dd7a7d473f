// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <string>

namespace ui {

class LineLabel;

// The phone window (the layout's TForm3, Form3): one sentence, "your friend thinks that the correct answer
// is" and the letter. What the friend says is decided elsewhere on each activation (FormActivate); the window
// only shows it.
class PhoneWindow : public QWidget {
  public:
    explicit PhoneWindow(QWidget* parent = nullptr);

    // The friend's answer: a GEORGIAN-PS letter text such as "ა.".
    void SetAnswer(const std::string& letter);
    std::string Answer() const { return answer_; }

    LineLabel* friendThinks; // Label1: "your friend thinks"
    LineLabel* answerIs;     // Label2: "that the correct answer is"
    LineLabel* namedLetter;  // Label3: the friend's letter

  private:
    std::string answer_ = "0";
};

} // namespace ui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <string>

namespace ui {

class LineLabel;

// The phone window: one sentence, "your friend thinks that the correct answer is" and the letter in Label3.
// What the friend says is decided elsewhere on each activation; the window only shows it.
class TForm3 : public QWidget {
  public:
    explicit TForm3(QWidget* parent = nullptr);

    // The friend's answer: a GEORGIAN-PS letter text such as "ა.".
    void SetAnswer(const std::string& letter);
    std::string Answer() const { return answer_; }

    LineLabel* Label1; // "your friend thinks"
    LineLabel* Label2; // "that the correct answer is"
    LineLabel* Label3; // the friend's letter

  private:
    std::string answer_ = "0";
};

} // namespace ui

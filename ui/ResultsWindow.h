// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <string>

class QTextEdit;

namespace ui {

class LineLabel;

// The results window (the layout's TForm2, Form2): ten rows of the best results, best first. It only shows
// what it is given.
class ResultsWindow : public QWidget {
  public:
    explicit ResultsWindow(QWidget* parent = nullptr);

    // Replaces row 0..9 with a GEORGIAN-PS text; other rows keep theirs.
    void SetRow(int row, const std::string& georgianPs);
    // The row as GEORGIAN-PS bytes.
    std::string Row(int row) const;

    LineLabel* title;   // Label1: "best results"
    QTextEdit* rowsBox; // RichEdit1: the ten rows

  private:
    std::string rows_[10];
    void Refresh();
};

} // namespace ui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <string>

class QTextEdit;

namespace ui {

class LineLabel;

// The results window: ten rows of the best results, best first. It only shows what it is given.
class TForm2 : public QWidget {
  public:
    explicit TForm2(QWidget* parent = nullptr);

    // Replaces row 0..9 with a GEORGIAN-PS text; other rows keep theirs.
    void SetRow(int row, const std::string& georgianPs);
    // The row as GEORGIAN-PS bytes.
    std::string Row(int row) const;

    LineLabel* Label1;    // the title, "best results"
    QTextEdit* RichEdit1; // the ten rows

  private:
    std::string rows_[10];
    void Refresh();
};

} // namespace ui

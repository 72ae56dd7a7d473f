// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace ui {

class LineLabel;

// The about window: when the program was written, by whom, its version and web page. Static.
class TForm6 : public QWidget {
  public:
    explicit TForm6(QWidget* parent = nullptr);

    LineLabel* Label1; // when the program was written
    LineLabel* Label2; // "author:"
    LineLabel* Label3; // the author's name
    LineLabel* Label5; // the version
    LineLabel* Label6; // the web page
};

} // namespace ui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace ui {

class LineLabel;

// The about window (the layout's TForm6, Form6): when the program was written, by whom, its version and web
// page. Static.
class AboutWindow : public QWidget {
  public:
    explicit AboutWindow(QWidget* parent = nullptr);

    LineLabel* writtenOn;   // Label1: when the program was written
    LineLabel* authorLabel; // Label2: "author:"
    LineLabel* authorName;  // Label3
    LineLabel* version;     // Label5
    LineLabel* webPage;     // Label6
};

} // namespace ui

#pragma once

#include <QWidget>

namespace ui {

class LineLabel;

// The about window: when the program was written, by whom, its version and web page. Static.
class TForm6 : public QWidget {
  public:
    explicit TForm6(QWidget* parent = nullptr);

    LineLabel* Label1;
    LineLabel* Label2;
    LineLabel* Label3;
    LineLabel* Label5;
    LineLabel* Label6;
};

} // namespace ui

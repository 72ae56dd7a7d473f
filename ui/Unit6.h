#pragma once

#include <QWidget>

class QLabel;

namespace ui {

// The about window: when the program was written, by whom, its version and web page. Static.
class TForm6 : public QWidget {
  public:
    explicit TForm6(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label5;
    QLabel* Label6;
};

} // namespace ui

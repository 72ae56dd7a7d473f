#include "ui/Unit3.h"

#include "ui/FormStyle.h"

#include <QLabel>

namespace ui {

TForm3::TForm3(QWidget* parent) : QWidget(parent) {
    MakeToolWindow(this, QStringLiteral("Ansver"), 210, 58, Qt::black);
    Label1 = MakeLabel(this, 8, 8, Ps("თქვენი ახლობელი ფიქრობს"), 16, Qt::white);
    Label2 = MakeLabel(this, 3, 32, Ps("რომ, სწორი პასუხია"), 16, Qt::white);
    Label3 = MakeLabel(this, 152, 32, answer_, 16, QColor(255, 0, 0), true);
    CentreOnDesktop(this);
}

void TForm3::SetAnswer(const std::string& letter) {
    answer_ = letter;
    Label3->setText(Shown(letter));
    Label3->adjustSize();
}

} // namespace ui

#include "ui/Unit2.h"

#include "ui/FormStyle.h"

#include <QLabel>
#include <QTextEdit>

namespace ui {

TForm2::TForm2(QWidget* parent) : QWidget(parent) {
    MakeToolWindow(this, QStringLiteral("Results"), 152, 163, Qt::black);
    Label1 = MakeLabel(this, 3, 1, Ps("საუკეთესო შედეგები"), 16, QColor(0, 255, 0));
    RichEdit1 = MakeTextBox(this, 0, 24, 145, 139, 13, QColor(0, 255, 255));
    for (std::string& row : rows_) {
        row = " 0 ?";
    }
    Refresh();
    CentreOnDesktop(this);
}

void TForm2::SetRow(int row, const std::string& georgianPs) {
    if (row < 0 || row >= 10) {
        return;
    }
    rows_[row] = georgianPs;
    Refresh();
}

std::string TForm2::Row(int row) const {
    return (row >= 0 && row < 10) ? rows_[row] : std::string();
}

void TForm2::Refresh() {
    std::string text;
    for (int i = 0; i < 10; ++i) {
        text += rows_[i];
        if (i < 9) {
            text += '\n';
        }
    }
    SetBoxText(RichEdit1, text, 13); // ten rows in 139 pixels
}

} // namespace ui

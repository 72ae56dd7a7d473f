// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ResultsWindow.h"

#include "ui/FormStyle.h"
#include "ui/LineLabel.h"

#include <QTextEdit>

namespace ui {

ResultsWindow::ResultsWindow(QWidget* parent) : QWidget(parent) {
    MakeToolWindow(this, QStringLiteral("Results"), 152, 163, Qt::black);
    title = MakeLabel(this, QRect(3, 1, 144, 18), Ps("საუკეთესო შედეგები"), 16, QColor(0, 255, 0));
    rowsBox = MakeTextBox(this, 0, 24, 145, 139, 13, QColor(0, 255, 255));
    for (std::string& row : rows_) {
        row = " 0 ?";
    }
    Refresh();
    CentreOnDesktop(this);
}

void ResultsWindow::SetRow(int row, const std::string& georgianPs) {
    if (row < 0 || row >= 10) {
        return;
    }
    rows_[row] = georgianPs;
    Refresh();
}

std::string ResultsWindow::Row(int row) const {
    return (row >= 0 && row < 10) ? rows_[row] : std::string();
}

void ResultsWindow::Refresh() {
    // One line per row: a name too long for the box is cut short with an ellipsis (the file keeps it whole),
    // never wrapped onto a second line that would push the last rows out of the window.
    const QSize line(rowsBox->width() - 2, rowsBox->height());
    const int pixels = rowsBox->font().pixelSize();
    QString text;
    for (int i = 0; i < 10; ++i) {
        text += FitLine(Shown(rows_[i]), line, pixels, pixels, false).shown;
        if (i < 9) {
            text += QLatin1Char('\n');
        }
    }
    SetBoxText(rowsBox, text, 13); // ten rows in 139 pixels
}

} // namespace ui

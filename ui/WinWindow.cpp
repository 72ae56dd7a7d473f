// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WinWindow.h"

#include "platform/DisplayText.h"
#include "quizdata/WinnerCode.h"
#include "ui/Author.h"
#include "ui/FormStyle.h"
#include "ui/LineLabel.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>

namespace ui {

WinWindow::WinWindow(QWidget* parent) : QWidget(parent) {
    MakeToolWindow(this, QStringLiteral("Win"), 312, 107, palette().color(QPalette::WindowText));

    nameEdit = new QLineEdit(Shown(Ps("თქვენი სახელი")), this);
    nameEdit->setGeometry(8, 8, 113, 25);
    FitEditFont(nameEdit, 15);

    readyButton = new QPushButton(Shown(Ps("მზადაა")), this);
    readyButton->setGeometry(8, 40, 113, 25);
    readyButton->setFont(GeoFont(13));
    readyButton->setFocusPolicy(Qt::NoFocus);
    QPalette yellow = readyButton->palette();
    yellow.setColor(QPalette::ButtonText, QColor(255, 255, 0));
    readyButton->setPalette(yellow);
    connect(readyButton, &QPushButton::clicked, this, [this] { ShowWinnerCode(); });

    codeEdit = new QLineEdit(Shown(Ps("პაროლი")), this);
    codeEdit->setGeometry(32, 72, 65, 25);
    FitEditFont(codeEdit, 15);

    const std::string lines[] = {
        Ps("გამომიგზავნეთ თქვენი "),   Ps("სახელი და პაროლი. "), "(E-mail:" + Ps(AuthorEmail) + " ) ",
        Ps("თქვენი სახელი მოხვდება "), Ps(AuthorWebSite) + " ",  Ps("საიტის იმ პიროვნებათა "),
        Ps("სიაში ვინც მოიგო 20.000"),
    };
    // Each line on one line of the box: the author's addresses are settings of the build and may be long.
    int pixels = 12;
    for (const std::string& line : lines) {
        pixels = std::min(pixels,
                          FitLine(Shown(line), QSize(175 - 2, 91), pixels, LineLabel::SmallestPixels, false)
                              .font.pixelSize());
    }
    instructions = MakeTextBox(this, 128, 8, 175, 91, pixels, Qt::white);
    std::string text;
    for (const std::string& line : lines) {
        text += (text.empty() ? "" : "\n") + line;
    }
    SetBoxText(instructions, text, 12); // seven lines in 91 pixels

    setTabOrder(nameEdit, codeEdit);
    PlaceAt(this, 214, 187);
}

void WinWindow::ShowWinnerCode() {
    const std::string name = platform::FromDisplay(nameEdit->text());
    if (name.empty()) {
        return;
    }
    nameEdit->setEnabled(false);
    // The author checks the code with the question tool, which computes it the same way.
    const QString code = QString::fromStdString(quizdata::WinnerCode(name));
    codeEdit->setText(code);
    // Longer than the box: it shows the code's start, and the whole code is selected, ready to be copied.
    SelectWhole(codeEdit);
}

void WinWindow::SelectWhole(QLineEdit* edit) {
    // Selected backwards, the cursor stands at the start, so a text longer than its box shows its beginning.
    const int length = static_cast<int>(edit->text().size());
    edit->setSelection(length, -length);
}

bool WinWindow::event(QEvent* e) {
    // Becoming the active window puts the focus into the first edit box with its text selected, so typing
    // replaces it. Being shown again while already active changes nothing, so typing goes on undisturbed.
    if (e->type() == QEvent::WindowActivate) {
        QLineEdit* first = nameEdit->isEnabled() ? nameEdit : codeEdit;
        first->setFocus(Qt::TabFocusReason);
        SelectWhole(first);
    }
    return QWidget::event(e);
}

void WinWindow::closeEvent(QCloseEvent* e) {
    // The main window decides: its close saves the register and ends the program, or fails and stays.
    e->ignore();
    if (onClose) {
        onClose();
    }
}

} // namespace ui

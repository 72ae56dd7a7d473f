// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WinWindow.h"

#include "platform/DisplayText.h"
#include "quizdata/WinnerCode.h"
#include "ui/Author.h"
#include "ui/LineLabel.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTextOption>

#include <algorithm>

namespace ui {

namespace {

constexpr int kWidth = 312;
constexpr int kTextLeft = 128;
constexpr int kTextWidth = 175;
constexpr int kMargin = 8;
constexpr int kCodePixels = 15;

} // namespace

std::vector<std::string> WinInstructions(const std::string& email, const std::string& webSite) {
    if (email.empty()) {
        // Nowhere to send them: the name and the code prove the win. "Keep your name and the password: they
        // confirm that you won 20.000."
        return {Ps("შეინახეთ თქვენი "), Ps("სახელი და პაროლი: "), Ps("ისინი ადასტურებენ, "),
                Ps("რომ მოიგეთ 20.000")};
    }
    std::vector<std::string> lines{Ps("გამომიგზავნეთ თქვენი "), Ps("სახელი და პაროლი. "),
                                   "(E-mail:" + Ps(email.c_str()) + " ) ", Ps("თქვენი სახელი მოხვდება ")};
    if (webSite.empty()) {
        // "... will get onto the list of the persons who won 20.000."
        lines.insert(lines.end(), {Ps("იმ პიროვნებათა სიაში, "), Ps("ვინც მოიგო 20.000")});
    } else {
        lines.insert(lines.end(), {Ps(webSite.c_str()) + " ", Ps("საიტის იმ პიროვნებათა "),
                                   Ps("სიაში ვინც მოიგო 20.000")});
    }
    return lines;
}

WinWindow::WinWindow(QWidget* parent) : QWidget(parent) {
    nameEdit = new QLineEdit(this);
    nameEdit->setGeometry(kMargin, 8, 113, 25);
    nameEdit->setMaxLength(LongestName);
    nameEdit->setPlaceholderText(Shown(Ps("თქვენი სახელი"))); // "your name"
    FitEditFont(nameEdit, 15);
    connect(nameEdit, &QLineEdit::returnPressed, this, [this] { ShowWinnerCode(); });

    readyButton = new QPushButton(Shown(Ps("მზადაა")), this);
    readyButton->setGeometry(kMargin, 40, 113, 25);
    readyButton->setFont(GeoFont(13));
    readyButton->setFocusPolicy(Qt::NoFocus);
    // The layout's yellow caption, on a dark face it can be read on (about 9.6:1; on the light face, 1.03:1).
    QPalette yellow = readyButton->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        yellow.setColor(group, QPalette::ButtonText, QColor(255, 255, 0));
        yellow.setColor(group, QPalette::Button, QColor(64, 64, 64));
    }
    readyButton->setPalette(yellow);
    connect(readyButton, &QPushButton::clicked, this, [this] { ShowWinnerCode(); });

    // The text: each line on one line of the box, at most at the layout's size (the author's addresses are
    // settings of the build and may be long), its rows apart as far as their letters need.
    std::vector<QString> lines;
    for (const std::string& line : WinInstructions(AuthorEmail, AuthorWebSite)) {
        lines.push_back(Shown(line));
    }
    int pixels = 12;
    for (const QString& line : lines) {
        pixels = std::min(pixels,
                          FitLine(line, QSize(kTextWidth - 2, 200), pixels, LineLabel::SmallestPixels, false)
                              .font.pixelSize());
    }
    const int pitch = RowPitch(GeoFont(pixels), lines);
    const int textHeight = static_cast<int>(lines.size()) * pitch + 2;
    instructions = MakeTextBox(this, kTextLeft, 8, kTextWidth, textHeight, pixels, Qt::white);
    QString text;
    for (const QString& line : lines) {
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + line;
    }
    SetBoxText(instructions, text, pitch);

    // The code under it all, the window's width, as many rows as the longest name's code takes: read whole,
    // selected and copied, never edited.
    codeBox = new QTextEdit(this);
    codeBox->setReadOnly(true);
    codeBox->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    codeBox->setFocusPolicy(Qt::StrongFocus);
    codeBox->setTabChangesFocus(true);
    codeBox->setAcceptRichText(false);
    codeBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    codeBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    codeBox->setWordWrapMode(QTextOption::WrapAnywhere); // a code has no blanks to break at
    codeBox->setFont(GeoFont(kCodePixels));
    codeBox->setPlaceholderText(Shown(Ps("პაროლი"))); // "password"
    codeBox->document()->setDocumentMargin(2);
    const QFontMetrics digits(codeBox->font());
    const int codeWidth = kWidth - 2 * kMargin;
    const int inner = codeWidth - 2 * codeBox->frameWidth() - 2 * 2;
    const int perRow = std::max(1, inner / std::max(1, digits.horizontalAdvance(QLatin1Char('0'))) - 1);
    const int rows = (3 * LongestName + perRow - 1) / perRow;
    const int codeTop = std::max(8 + textHeight, 72) + kMargin;
    const int codeHeight = rows * digits.lineSpacing() + 2 * codeBox->frameWidth() + 2 * 2 + 2;
    codeBox->setGeometry(kMargin, codeTop, codeWidth, codeHeight);

    MakeToolWindow(this, QStringLiteral("Win"), kWidth, codeTop + codeHeight + kMargin,
                   palette().color(QPalette::WindowText));
    setTabOrder(nameEdit, codeBox);
    place = {false, QPoint(214, 187)};
    NewWinner();
}

void WinWindow::NewWinner() {
    nameEdit->setEnabled(true);
    nameEdit->clear();
    codeBox->clear();
    if (isActiveWindow()) {
        nameEdit->setFocus(Qt::OtherFocusReason);
    }
}

QString WinWindow::Code() const {
    return codeBox->toPlainText();
}

void WinWindow::ShowWinnerCode() {
    const std::string name = platform::FromDisplay(nameEdit->text());
    if (name.empty()) {
        return;
    }
    // The author checks the code with the question tool, which computes it the same way.
    codeBox->setPlainText(QString::fromStdString(quizdata::WinnerCode(name)));
    // Selected whole and in the focus, the code is copied at once.
    codeBox->setFocus(Qt::OtherFocusReason);
    codeBox->selectAll();
    nameEdit->setEnabled(false);
}

void WinWindow::SelectWhole(QLineEdit* edit) {
    // Selected backwards, the cursor stands at the start, so a text longer than its box shows its beginning.
    const int length = static_cast<int>(edit->text().size());
    edit->setSelection(length, -length);
}

bool WinWindow::event(QEvent* e) {
    // Becoming the active window puts the focus into the name box with its text selected, so typing replaces
    // it; once the code is there, into the code, selected for copying.
    if (e->type() == QEvent::WindowActivate) {
        if (nameEdit->isEnabled()) {
            nameEdit->setFocus(Qt::TabFocusReason);
            SelectWhole(nameEdit);
        } else {
            codeBox->setFocus(Qt::TabFocusReason);
            codeBox->selectAll();
        }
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

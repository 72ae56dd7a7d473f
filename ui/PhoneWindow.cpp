// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PhoneWindow.h"

#include "ui/FormStyle.h"
#include "ui/LineLabel.h"

namespace ui {

PhoneWindow::PhoneWindow(QWidget* parent) : QWidget(parent) {
    MakeToolWindow(this, QStringLiteral("Ansver"), 210, 58, Qt::black);
    friendThinks = MakeLabel(this, QRect(8, 8, 190, 18), Ps("თქვენი ახლობელი ფიქრობს"), 16, Qt::white);
    answerIs = MakeLabel(this, QRect(3, 32, 139, 18), Ps("რომ, სწორი პასუხია"), 16, Qt::white);
    LineLabel::OneSize({friendThinks, answerIs}); // one sentence
    // The letter ends the sentence: on its baseline and in its size, with the rest of the line up to the
    // margin the first line keeps on its left.
    namedLetter = MakeLabel(this, QRect(152, 32, 210 - 8 - 152, 18), answer_,
                            answerIs->Fit().font.pixelSize(), QColor(255, 0, 0), true);
    namedLetter->StandOn(answerIs);
    CentreOnDesktop(this);
}

void PhoneWindow::SetAnswer(const std::string& letter) {
    answer_ = letter;
    namedLetter->SetLine(Shown(letter));
}

} // namespace ui

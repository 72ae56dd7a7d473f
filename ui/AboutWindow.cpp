// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AboutWindow.h"

#include "ui/Author.h"
#include "ui/FormStyle.h"
#include "ui/LineLabel.h"

namespace ui {

TForm6::TForm6(QWidget* parent) : QWidget(parent) {
    MakeToolWindow(this, QStringLiteral("About"), 279, 101, Qt::black);
    const QColor aqua(0, 255, 255);
    Label1 = MakeLabel(this, QRect(32, 8, 214, 18), Ps("პროგრამა დაიწერა: 04.07.2001"), 16, aqua);
    Label2 = MakeLabel(this, QRect(48, 32, 56, 18), Ps("ავტორი:"), 16, aqua);
    Label5 = MakeLabel(this, QRect(112, 56, 40, 18), "v 1.30", 16, aqua);
    LineLabel::OneSize({Label1, Label2, Label5});
    // The author's name and site are settings of the build: they have the rest of their line, keeping the
    // margin of the last line, and fit on their own at most at the size of the others.
    const int pixels = Label1->Fit().font.pixelSize();
    Label3 = MakeLabel(this, QRect(120, 32, 279 - 8 - 120, 18), Ps(AuthorName), pixels, QColor(255, 0, 0));
    Label6 =
        MakeLabel(this, QRect(8, 80, 279 - 8 - 8, 18), Ps("Web გვერდი : ") + Ps(AuthorWebSite), pixels, aqua);
    PlaceAt(this, 192, 107);
}

} // namespace ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AboutWindow.h"

#include "ui/Author.h"
#include "ui/FormStyle.h"
#include "ui/LineLabel.h"

namespace ui {

AboutWindow::AboutWindow(QWidget* parent) : QWidget(parent) {
    MakeToolWindow(this, QStringLiteral("About"), 279, 101, Qt::black);
    const QColor aqua(0, 255, 255);
    writtenOn = MakeLabel(this, QRect(32, 8, 214, 18), Ps("პროგრამა დაიწერა: 04.07.2001"), 16, aqua);
    authorLabel = MakeLabel(this, QRect(48, 32, 56, 18), Ps("ავტორი:"), 16, aqua);
    version = MakeLabel(this, QRect(112, 56, 40, 18), "v 1.30", 16, aqua);
    LineLabel::OneSize({writtenOn, authorLabel, version});
    // The author's name and site are settings of the build: they have the rest of their line, keeping the
    // margin of the last line, and fit on their own at most at the size of the others.
    const int pixels = writtenOn->Fit().font.pixelSize();
    authorName =
        MakeLabel(this, QRect(120, 32, 279 - 8 - 120, 18), Ps(AuthorName), pixels, QColor(255, 0, 0));
    webPage =
        MakeLabel(this, QRect(8, 80, 279 - 8 - 8, 18), Ps("Web გვერდი : ") + Ps(AuthorWebSite), pixels, aqua);
    PlaceAt(this, 192, 107);
}

} // namespace ui

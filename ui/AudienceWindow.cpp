// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AudienceWindow.h"

#include "game/Clock.h"
#include "ui/FormStyle.h"
#include "ui/LineLabel.h"

namespace ui {

AudienceWindow::AudienceWindow(QWidget* parent) : QWidget(parent) {
    MakeToolWindow(this, QStringLiteral("Ansver"), 175, 90, Qt::black);
    constexpr int labelTops[] = {0, 24, 48, 72};
    constexpr int labelWidths[] = {60, 60, 61, 63};
    constexpr int barTops[] = {3, 26, 49, 72};
    const char* captions[] = {"პასუხი ა.", "პასუხი ბ.", "პასუხი გ.", "პასუხი დ."};
    for (std::size_t i = 0; i < 4; ++i) {
        captions_[i] =
            MakeLabel(this, QRect(3, labelTops[i], labelWidths[i], 18), Ps(captions[i]), 16, Qt::white);
        bars_[i] = new platform::Gauge(this);
        bars_[i]->setGeometry(72, barTops[i], 100, 14);
    }
    LineLabel::OneSize({captions_[0], captions_[1], captions_[2], captions_[3]});
    // The bars fill one interval after the votes are cast.
    barsTimer = new WindowTimer(game::TimerId::AudienceBars, this);
    PlaceAt(this, 244, 219);
}

LineLabel* AudienceWindow::Caption(int n) const {
    return (n >= 1 && n <= 4) ? captions_[static_cast<std::size_t>(n - 1)] : nullptr;
}

platform::Gauge* AudienceWindow::Bar(int n) const {
    return (n >= 1 && n <= 4) ? bars_[static_cast<std::size_t>(n - 1)] : nullptr;
}

} // namespace ui

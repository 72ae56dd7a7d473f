// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AudienceWindow.h"

#include "game/Clock.h"
#include "ui/FormStyle.h"
#include "ui/LineLabel.h"

namespace ui {

TForm4::TForm4(QWidget* parent) : QWidget(parent) {
    MakeToolWindow(this, QStringLiteral("Ansver"), 175, 90, Qt::black);
    Label2 = MakeLabel(this, QRect(3, 0, 60, 18), Ps("პასუხი ა."), 16, Qt::white);
    Gauge1 = new platform::Gauge(this);
    Gauge1->setGeometry(72, 3, 100, 14);
    Label1 = MakeLabel(this, QRect(3, 24, 60, 18), Ps("პასუხი ბ."), 16, Qt::white);
    Gauge2 = new platform::Gauge(this);
    Gauge2->setGeometry(72, 26, 100, 14);
    Label3 = MakeLabel(this, QRect(3, 48, 61, 18), Ps("პასუხი გ."), 16, Qt::white);
    Gauge3 = new platform::Gauge(this);
    Gauge3->setGeometry(72, 49, 100, 14);
    Label4 = MakeLabel(this, QRect(3, 72, 63, 18), Ps("პასუხი დ."), 16, Qt::white);
    Gauge4 = new platform::Gauge(this);
    Gauge4->setGeometry(72, 72, 100, 14);
    LineLabel::OneSize({Label1, Label2, Label3, Label4});
    // The bars fill one interval after the votes are cast.
    Timer1 = new platform::GameTimer(game::TimerIntervalMs(game::TimerId::AudienceTimer1), nullptr, this);
    PlaceAt(this, 244, 219);
}

platform::Gauge* TForm4::GaugeFor(int n) const {
    switch (n) {
    case 1:
        return Gauge1;
    case 2:
        return Gauge2;
    case 3:
        return Gauge3;
    case 4:
        return Gauge4;
    default:
        return nullptr;
    }
}

} // namespace ui

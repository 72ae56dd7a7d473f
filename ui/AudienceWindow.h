// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/GameTimer.h"
#include "platform/Gauge.h"
#include "platform/MediaPlayer.h"

#include <QWidget>

namespace ui {

class LineLabel;

// The audience window: four bars with the audience's votes for answers 1..4, its own one-second timer and its
// own media player, so its cue neither stops nor is stopped by the main window's.
class TForm4 : public QWidget {
  public:
    explicit TForm4(QWidget* parent = nullptr);

    // The answers' captions, "answer ა." to "answer დ.": Label2 stands by answer 1, Label1 by answer 2, then
    // Label3 and Label4, as the layout numbers them.
    LineLabel* Label1;
    LineLabel* Label2;
    LineLabel* Label3;
    LineLabel* Label4;
    platform::Gauge* Gauge1; // the bars of answers 1..4 (see GaugeFor)
    platform::Gauge* Gauge2;
    platform::Gauge* Gauge3;
    platform::Gauge* Gauge4;
    platform::GameTimer* Timer1;        // the bars fill one interval after the votes
    platform::MediaPlayer MediaPlayer1; // the window's own cue

    // Gauge of answer n (1..4).
    platform::Gauge* GaugeFor(int n) const;
};

} // namespace ui

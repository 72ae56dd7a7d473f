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

    LineLabel* Label1;
    LineLabel* Label2;
    LineLabel* Label3;
    LineLabel* Label4;
    platform::Gauge* Gauge1;
    platform::Gauge* Gauge2;
    platform::Gauge* Gauge3;
    platform::Gauge* Gauge4;
    platform::GameTimer* Timer1;
    platform::MediaPlayer MediaPlayer1;

    // Gauge of answer n (1..4).
    platform::Gauge* GaugeFor(int n) const;
};

} // namespace ui

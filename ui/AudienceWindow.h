// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Gauge.h"
#include "platform/MediaPlayer.h"
#include "ui/WindowTimer.h"

#include <QWidget>

#include <array>

namespace ui {

class LineLabel;

// The audience window (the layout's TForm4, Form4): four bars with the audience's votes for answers 1..4, its
// own one-second timer and its own media player, so its cue neither stops nor is stopped by the board's. Its
// votes are cast elsewhere on each activation (FormActivate).
class AudienceWindow : public QWidget {
  public:
    explicit AudienceWindow(QWidget* parent = nullptr);

    // The caption "answer ა." to "answer დ." and the bar of answer n (1..4); nullptr for any other n.
    LineLabel* Caption(int n) const;
    platform::Gauge* Bar(int n) const;

    // Timer1 (its tick: Timer1Timer): the bars fill one interval after the votes.
    WindowTimer* barsTimer;
    platform::MediaPlayer player; // MediaPlayer1: the window's own cue

  private:
    // Answers 1..4: the captions Label2, Label1, Label3, Label4 (as the layout numbers them) and the bars
    // Gauge1, Gauge2, Gauge3, Gauge4.
    std::array<LineLabel*, 4> captions_{};
    std::array<platform::Gauge*, 4> bars_{};
};

} // namespace ui

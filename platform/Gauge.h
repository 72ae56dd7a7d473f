// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace platform {

// A horizontal progress gauge: a one-pixel black frame, a white inside and a red bar growing from the left of
// the inside, with the percentage centred over it ("37%") in the gauge's font, drawn so that it inverts what
// lies beneath: black over the white part, aqua over the bar.
class Gauge : public QWidget {
    Q_OBJECT

  public:
    inline static constexpr int MinValue = 0;
    inline static constexpr int MaxValue = 100;

    // Guarantees: Progress() == 0; font "MS Sans Serif" 11 px (the system sans where it is missing).
    explicit Gauge(QWidget* parent = nullptr);

    // Stores value clamped to MinValue..MaxValue. Schedules a repaint only when the shown percentage changes.
    void SetProgress(int value);
    int Progress() const { return value_; }

    // The whole percentage shown for the stored value.
    int PercentDone() const;

    // Length in pixels of the bar inside a gauge whose inside is insideWidth pixels wide: the value's share
    // of that width, truncated.
    static int BarLength(int percent, int insideWidth);

    QSize sizeHint() const override { return {100, 14}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int value_ = MinValue;
};

} // namespace platform

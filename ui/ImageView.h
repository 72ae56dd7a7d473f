// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace ui {

// A picture control of the board: shows a bitmap it does not own, one to one at its top-left corner (in
// layout pixels: a bitmap with a device pixel ratio is shown at its layout size), and reports clicks and
// presses. The bitmap's owner calls Changed() after drawing into it.
class ImageView : public QWidget {
  public:
    ImageView(QWidget* parent, int x, int y, const QImage* image);

    void SetImage(const QImage* image);
    // Repaints the control from its bitmap.
    void Changed() { update(); }

    std::function<void()> onClick; // left button pressed and released over the control

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    const QImage* image_;
    bool pressed_ = false;
};

} // namespace ui

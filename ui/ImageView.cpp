// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ImageView.h"

#include <QMouseEvent>
#include <QPainter>

namespace ui {

ImageView::ImageView(QWidget* parent, int x, int y, const QImage* image) : QWidget(parent) {
    move(x, y);
    SetImage(image);
}

void ImageView::SetImage(const QImage* image) {
    image_ = image;
    // A picture covers the whole control, so the window need not paint its background beneath it first.
    setAttribute(Qt::WA_OpaquePaintEvent, image != nullptr && !image->isNull());
    if (image != nullptr) {
        // Its layout size: a picture for a denser screen carries its device pixel ratio.
        resize(image->deviceIndependentSize().toSize());
    }
    update();
}

void ImageView::paintEvent(QPaintEvent*) {
    if (image_ == nullptr || image_->isNull()) {
        return; // an empty picture shows the window's background
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, *image_);
}

void ImageView::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click && onClick) {
        onClick();
    }
}

} // namespace ui

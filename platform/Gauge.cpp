// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Gauge.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

namespace platform {

Gauge::Gauge(QWidget* parent) : QWidget(parent) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    // The bitmap look of the original face; it also keeps the two text colours pure over each part.
    font.setStyleStrategy(QFont::NoAntialias);
    setFont(font);
    // Every pixel is painted: no background fill needed first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Gauge::SetProgress(int value) {
    const int clamped = std::clamp(value, MinValue, MaxValue);
    if (clamped == value_) {
        return;
    }
    const int shownBefore = PercentDone();
    value_ = clamped;
    if (PercentDone() != shownBefore) {
        update();
    }
}

int Gauge::PercentDone() const {
    return (value_ - MinValue) * 100 / (MaxValue - MinValue);
}

int Gauge::BarLength(int percent, int insideWidth) {
    return percent * std::max(insideWidth, 0) / 100;
}

void Gauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect whole = rect();
    painter.fillRect(whole, Qt::black);
    const QRect inside = whole.adjusted(1, 1, -1, -1);
    if (inside.isEmpty()) {
        return;
    }
    painter.fillRect(inside, Qt::white);

    const int percent = PercentDone();
    const QRect bar(inside.left(), inside.top(), BarLength(percent, inside.width()), inside.height());
    const QRect rest(bar.left() + bar.width(), inside.top(), inside.width() - bar.width(), inside.height());
    if (!bar.isEmpty()) {
        painter.fillRect(bar, Qt::red);
    }

    // The same text twice, each time clipped to one part, gives the inverted look without raster tricks.
    const QString text = QString::asprintf("%d%%", percent);
    painter.setFont(font());
    if (!rest.isEmpty()) {
        painter.setClipRect(rest);
        painter.setPen(Qt::black);
        painter.drawText(inside, Qt::AlignCenter, text);
    }
    if (!bar.isEmpty()) {
        painter.setClipRect(bar);
        painter.setPen(QColor(0, 255, 255));
        painter.drawText(inside, Qt::AlignCenter, text);
    }
}

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LineLabel.h"

#include "ui/FormStyle.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace ui {

QString GeorgianLetters() {
    QString letters;
    for (char16_t c = 0x10D0; c <= 0x10F0; ++c) {
        letters += QChar(c);
    }
    return letters;
}

QFontMetrics LayoutMetrics(const QFont& font) {
    QFont hinted = font;
    hinted.setHintingPreference(QFont::PreferVerticalHinting);
    return QFontMetrics(hinted);
}

QRect LineInk(const QFontMetrics& metrics, const QString& text) {
    static const QString letters = GeorgianLetters();
    const QRect own = metrics.tightBoundingRect(text);
    const QRect script = metrics.tightBoundingRect(letters);
    const int top = std::min(own.isEmpty() ? script.top() : own.top(), script.top());
    const int bottom = std::max(own.isEmpty() ? script.bottom() : own.bottom(), script.bottom());
    return QRect(QPoint(own.isEmpty() ? 0 : own.left(), top),
                 QPoint(own.isEmpty() ? -1 : own.right(), bottom));
}

namespace {

// Columns the text takes from the room's left edge: a first letter reaching left of its origin starts a
// little in, and the last one's ink may reach past its advance.
int WidthOf(const QFontMetrics& metrics, const QRect& ink, const QString& text) {
    const int left = std::max(0, -ink.left());
    return left + std::max(metrics.horizontalAdvance(text), ink.right() + 1);
}

// The ink that must fit the room's height, and the baseline it then stands on.
struct Vertical {
    QRect ink;
    int baseline;
};

Vertical VerticalFit(const QFontMetrics& metrics, const QString& text, QSize room,
                     std::optional<int> baseline) {
    if (baseline) {
        return {metrics.tightBoundingRect(text), *baseline};
    }
    const QRect ink = LineInk(metrics, text);
    return {ink, (room.height() - ink.height()) / 2 - ink.top()};
}

bool FitsHeight(const Vertical& v, QSize room) {
    return v.ink.isEmpty() || (v.baseline + v.ink.top() >= 0 && v.baseline + v.ink.bottom() < room.height());
}

LineFit Place(const QFont& font, const QString& text, QSize room, std::optional<int> baseline) {
    const QFontMetrics metrics(font);
    const QRect ink = metrics.tightBoundingRect(text);
    LineFit fit;
    fit.font = font;
    fit.shown = text;
    fit.left = std::max(0, -ink.left());
    fit.width = WidthOf(metrics, ink, text);
    fit.baseline = VerticalFit(metrics, text, room, baseline).baseline;
    return fit;
}

} // namespace

LineFit FitLine(const QString& text, QSize room, int pixels, int minPixels, bool bold,
                std::optional<int> baseline) {
    minPixels = std::min(minPixels, pixels);
    for (int size = pixels; size >= minPixels; --size) {
        const QFont font = GeoFont(size, bold);
        const QFontMetrics metrics(font);
        if (FitsHeight(VerticalFit(metrics, text, room, baseline), room) &&
            WidthOf(metrics, metrics.tightBoundingRect(text), text) <= room.width()) {
            return Place(font, text, room, baseline);
        }
    }
    // Too big even at the floor. A text that is only too tall stays whole; one too wide loses its end behind
    // an ellipsis: the longest start that fits, found by halving.
    const QFont font = GeoFont(minPixels, bold);
    const QFontMetrics metrics(font);
    const auto fits = [&](const QString& shown) {
        return WidthOf(metrics, metrics.tightBoundingRect(shown), shown) <= room.width();
    };
    if (fits(text)) {
        return Place(font, text, room, baseline);
    }
    const QString ellipsis(QChar(0x2026));
    qsizetype kept = 0;
    qsizetype tooMany = text.size();
    while (tooMany - kept > 1) {
        const qsizetype middle = kept + (tooMany - kept) / 2;
        if (fits(text.left(middle) + ellipsis)) {
            kept = middle;
        } else {
            tooMany = middle;
        }
    }
    return Place(font, text.left(kept) + ellipsis, room, baseline);
}

LineLabel::LineLabel(QWidget* parent, const QRect& room, int pixels, bool bold, int minPixels,
                     bool followText)
    : QLabel(parent), room_(room), pixels_(pixels), minPixels_(minPixels), bold_(bold),
      followText_(followText) {
    setTextFormat(Qt::PlainText); // a "<" in a text is a character, never markup
    setGeometry(room);
}

void LineLabel::SetLine(const QString& text) {
    setText(text);
    Refit();
}

void LineLabel::StandOn(LineLabel* line) {
    line_ = line;
    line->standing_.push_back(this);
    Refit();
}

void LineLabel::Refit() {
    std::optional<int> baseline;
    if (line_) {
        baseline = line_->room_.top() + line_->fit_.baseline - room_.top();
    }
    fit_ = FitLine(text(), room_.size(), pixels_, minPixels_, bold_, baseline);
    setFont(fit_.font);
    if (followText_) {
        resize(std::min(fit_.width, room_.width()), room_.height());
    } else {
        setGeometry(room_);
    }
    update();
    for (const QPointer<LineLabel>& label : standing_) {
        if (label) {
            label->Refit();
        }
    }
}

void LineLabel::OneSize(std::initializer_list<LineLabel*> labels) {
    int smallest = 0;
    for (const LineLabel* label : labels) {
        const int size = label->fit_.font.pixelSize();
        smallest = smallest == 0 ? size : std::min(smallest, size);
    }
    for (LineLabel* label : labels) {
        label->pixels_ = smallest;
        label->minPixels_ = std::min(label->minPixels_, smallest);
        label->Refit();
    }
}

void LineLabel::PaintText(QPainter& painter, QPoint origin) const {
    painter.setFont(fit_.font);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(origin + QPoint(fit_.left, fit_.baseline), fit_.shown);
}

void LineLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintText(painter, QPoint(0, 0));
}

} // namespace ui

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

namespace {

// The ink of the text in the font: left and right columns of the text, top and bottom rows of the text and
// of the Georgian letters, relative to the origin on the baseline.
QRect InkExtent(const QFontMetrics& metrics, const QString& text) {
    static const QString letters = GeorgianLetters();
    const QRect own = metrics.tightBoundingRect(text);
    const QRect script = metrics.tightBoundingRect(letters);
    const int top = std::min(own.top(), script.top());
    const int bottom = std::max(own.isEmpty() ? script.bottom() : own.bottom(), script.bottom());
    return QRect(QPoint(own.left(), top), QPoint(own.isEmpty() ? own.left() : own.right(), bottom));
}

LineFit Place(const QFont& font, const QString& text, const QRect& ink, QSize room) {
    LineFit fit;
    fit.font = font;
    fit.shown = text;
    fit.left = std::max(0, -ink.left()); // a first letter reaching left of its origin starts a little in
    fit.baseline = (room.height() - ink.height()) / 2 - ink.top();
    return fit;
}

} // namespace

LineFit FitLine(const QString& text, QSize room, int pixels, int minPixels, bool bold) {
    minPixels = std::min(minPixels, pixels);
    for (int size = pixels; size >= minPixels; --size) {
        QFont font = GeoFont(size, bold);
        const QFontMetrics metrics(font);
        const QRect ink = InkExtent(metrics, text);
        if (ink.height() <= room.height() && std::max(0, -ink.left()) + ink.right() + 1 <= room.width()) {
            return Place(font, text, ink, room);
        }
    }
    // Too wide even at the floor: cut the end off, letter by letter, behind an ellipsis.
    QFont font = GeoFont(minPixels, bold);
    const QFontMetrics metrics(font);
    const QString ellipsis(QChar(0x2026));
    QString shown = text;
    for (qsizetype keep = text.size(); keep > 0; --keep) {
        shown = text.left(keep) + ellipsis;
        const QRect ink = InkExtent(metrics, shown);
        if (std::max(0, -ink.left()) + ink.right() + 1 <= room.width()) {
            break;
        }
    }
    return Place(font, shown, InkExtent(metrics, shown), room);
}

LineLabel::LineLabel(QWidget* parent, const QRect& room, int pixels, bool bold, int minPixels, bool followText)
    : QLabel(parent), room_(room), pixels_(pixels), minPixels_(minPixels), bold_(bold), followText_(followText) {
    setTextFormat(Qt::PlainText); // a "<" in a text is a character, never markup
    setGeometry(room);
}

void LineLabel::SetLine(const QString& text) {
    setText(text);
    Refit();
}

void LineLabel::Refit() {
    fit_ = FitLine(text(), room_.size(), pixels_, minPixels_, bold_);
    setFont(fit_.font);
    if (followText_) {
        const int width = fit_.left + QFontMetrics(fit_.font).horizontalAdvance(fit_.shown);
        resize(std::min(width, room_.width()), room_.height());
    } else {
        setGeometry(room_);
    }
    update();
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

void LineLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(fit_.font);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(QPoint(fit_.left, fit_.baseline), fit_.shown);
}

} // namespace ui

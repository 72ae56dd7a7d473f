// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FormStyle.h"

#include "platform/DisplayText.h"
#include "ui/LineLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace ui {

QFont GeoFont(int pixels, bool bold) {
    QFont font(platform::GeorgianFontFamilies());
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QString Shown(const std::string& georgianPs) {
    return platform::ToDisplay(georgianPs);
}

LineLabel* MakeLabel(QWidget* parent, const QRect& room, const std::string& georgianPs, int pixels,
                     const QColor& colour, bool bold) {
    auto* label = new LineLabel(parent, room, pixels, bold);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    label->SetLine(Shown(georgianPs));
    return label;
}

QTextEdit* MakeTextBox(QWidget* parent, int x, int y, int w, int h, int pixels, const QColor& colour) {
    auto* box = new QTextEdit(parent);
    box->setGeometry(x, y, w, h);
    box->setFrameStyle(0);
    box->setReadOnly(true);
    box->setEnabled(false);
    box->setFocusPolicy(Qt::NoFocus);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setLineWrapMode(QTextEdit::WidgetWidth);
    box->setFont(GeoFont(pixels));
    box->document()->setDocumentMargin(0);
    // A disabled box would grey its text: give the disabled look the box's own colours.
    QPalette palette = box->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Qt::black);
        palette.setColor(group, QPalette::Text, colour);
    }
    box->setPalette(palette);
    return box;
}

namespace {

// Lines at a fixed pitch stand where their letters fit the box: as many lines as the box holds with the
// tallest and deepest strokes of the text and of the Georgian letters form one block, centred in the box's
// height, and the frame's top margin moves the first line's baseline there. The serif's own line box, far
// taller than the old font's, would put the strokes of the last line below the box.
void PlaceLines(QTextEdit* box, const QString& text, int pitch) {
    QTextDocument* document = box->document();
    QTextFrameFormat frame = document->rootFrame()->frameFormat();
    frame.setTopMargin(0);
    document->rootFrame()->setFrameFormat(frame);
    // A box not yet shown has not given its document a width, and an unsized document lays out nothing.
    document->setTextWidth(box->width());
    document->documentLayout()->documentSize(); // lays the lines out
    const QTextLayout* first = document->begin().layout();
    if (first == nullptr || first->lineCount() == 0) {
        return;
    }
    // The layout sets a fixed-pitch baseline at a share of the pitch, whatever the font.
    const qreal baseline = first->position().y() + first->lineAt(0).y() + first->lineAt(0).ascent();
    const QRect ink = LineInk(QFontMetrics(box->font()), text);
    const int height = box->height();
    const int rows = std::max(1, 1 + (height - ink.height()) / pitch);
    const int inkTop = (height - ((rows - 1) * pitch + ink.height())) / 2;
    frame.setTopMargin(std::max(0.0, std::round(inkTop - ink.top() - baseline)));
    document->rootFrame()->setFrameFormat(frame);
}

} // namespace

void SetBoxText(QTextEdit* box, const std::string& georgianPs, int linePitch) {
    SetBoxText(box, Shown(georgianPs), linePitch);
}

void SetBoxText(QTextEdit* box, QString text, int linePitch) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box->setPlainText(text);
    QTextCursor cursor(box->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    if (linePitch > 0) {
        centred.setLineHeight(linePitch, QTextBlockFormat::FixedHeight);
    }
    cursor.mergeBlockFormat(centred);
    if (linePitch > 0) {
        PlaceLines(box, text, linePitch);
    }
}

void FitEditFont(QLineEdit* edit, int pixels) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect area = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QString letters =
        GeorgianLetters() + QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    int size = pixels;
    for (; size > LineLabel::SmallestPixels; --size) {
        const QFontMetrics metrics(GeoFont(size));
        const int baseline = area.top() + (area.height() - metrics.height() + 1) / 2 + metrics.ascent();
        const QRect ink = metrics.tightBoundingRect(letters);
        if (baseline + ink.top() >= area.top() && baseline + ink.bottom() <= area.bottom()) {
            break;
        }
    }
    edit->setFont(GeoFont(size));
}

void MakeToolWindow(QWidget* w, const QString& caption, int width, int height, const QColor& background) {
    w->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setWindowTitle(caption);
    w->setFixedSize(width, height);
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, background);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

void PlaceAt(QWidget* w, int x, int y) {
    w->move(x, y);
}

void CentreOnDesktop(QWidget* w) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
    }
}

} // namespace ui

#include "base/GeorgianText.h"

namespace ui {

std::string Ps(const char* utf8) {
    return base::Utf8ToGeorgian(utf8);
}

} // namespace ui

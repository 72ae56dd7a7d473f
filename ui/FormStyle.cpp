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
    // The rows the box holds and where they stand are the layout's, at every density: with the unhinted ink
    // of a scaled screen the 37 rows of the question box would hold one line only and push the second out.
    const QFontMetrics metrics = LayoutMetrics(box->font());
    QRect ink = LineInk(metrics, text);
    const int height = box->height();
    int rows = std::max(1, 1 + (height - ink.height()) / pitch);
    int lines = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        lines += block.layout() != nullptr ? block.layout()->lineCount() : 0;
    }
    if (lines > rows) {
        // A text whose own strokes (digits, brackets) reach past the Georgian letters' would count fewer rows
        // than it has lines and push the last out whole: it takes the rows that the letters make, and only
        // its own outermost strokes may meet the edge.
        ink = LineInk(metrics, QString());
        rows = std::max(1, 1 + (height - ink.height()) / pitch);
    }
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

int RowPitch(const QFont& font, const std::vector<QString>& rows) {
    const QFontMetrics metrics(font);
    int pitch = 1;
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        const QRect upper = metrics.tightBoundingRect(rows[i]);
        const QRect lower = metrics.tightBoundingRect(rows[i + 1]);
        if (upper.isEmpty() || lower.isEmpty()) {
            continue;
        }
        // The lower row's highest stroke two rows below the upper's lowest, with one more for the edge
        // pixels that smoothing adds around the outline.
        pitch = std::max(pitch, upper.bottom() - lower.top() + 3);
    }
    return pitch;
}

QString EveryShownCharacter() {
    std::string bytes;
    for (int b = 32; b <= 255; ++b) {
        bytes += static_cast<char>(b);
    }
    return Shown(bytes);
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

namespace {

// The board's frame on the layout's screen: 598 x 404 of client area in a frame of 3-pixel borders and a
// 19-pixel caption (604 x 429), centred on 800 x 600.
constexpr QPoint kLayoutBoardCorner((800 - 604) / 2, (600 - 429) / 2);
constexpr QPoint kLayoutBoardCentre(800 / 2, 600 / 2);

} // namespace

void PlaceByBoard(QWidget* w, const QWidget* board, const LayoutPlace& place) {
    const QRect boardFrame = board->frameGeometry();
    // Before it was first shown a window has no frame yet: its client size stands in for the frame's.
    const QSize size = w->frameGeometry().size().expandedTo(w->size());
    QPoint corner;
    if (place.centred) {
        corner = boardFrame.topLeft() + (kLayoutBoardCentre - kLayoutBoardCorner) -
                 QPoint(size.width() / 2, size.height() / 2);
    } else {
        corner = boardFrame.topLeft() + (place.corner - kLayoutBoardCorner);
    }
    if (const QScreen* screen = board->screen()) {
        const QRect area = screen->availableGeometry();
        corner.setX(
            std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        corner.setY(
            std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    }
    w->move(corner);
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

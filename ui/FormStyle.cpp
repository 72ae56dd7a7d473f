#include "ui/FormStyle.h"

#include "platform/DisplayText.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFrame>

#include <QWidget>
#include <algorithm>

namespace ui {

QFont GeoFont(int pixels, bool bold) {
    QFont font(platform::GeorgianFontFamily);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QString Shown(const std::string& georgianPs) {
    return platform::ToDisplay(georgianPs);
}

QLabel* MakeLabel(QWidget* parent, int x, int y, const std::string& georgianPs, int pixels,
                  const QColor& colour, bool bold, bool transparent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText); // a "<" in a text is a character, never markup
    label->setText(Shown(georgianPs));
    label->setFont(GeoFont(pixels, bold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground, transparent);
    label->setAutoFillBackground(!transparent);
    label->setContentsMargins(0, 0, 0, 0);
    label->move(x, y);
    label->adjustSize();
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

void SetBoxText(QTextEdit* box, const std::string& georgianPs, int linePitch) {
    QString text = Shown(georgianPs);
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
        // A fixed pitch shorter than the font's height lifts every line by the difference: move them back
        // down.
        QTextFrameFormat frame = box->document()->rootFrame()->frameFormat();
        frame.setTopMargin(std::max(0, QFontMetrics(box->font()).height() - linePitch));
        box->document()->rootFrame()->setFrameFormat(frame);
    }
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

#include "quizdata/GeorgianText.h"

namespace ui {

std::string Ps(const char* utf8) {
    return quizdata::Utf8ToGeorgian(utf8);
}

} // namespace ui

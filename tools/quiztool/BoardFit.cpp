// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quiztool/BoardFit.h"

#include "base/GeorgianText.h"
#include "platform/DisplayText.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTextLayout>
#include <QTextOption>

#include <cstdio>
#include <cstdlib>

namespace quiztool {
namespace {

using platform::GeorgianFontFamily;

// The tool speaks to an author in its own messages; Qt's notes about the session it runs in (no
// XDG_RUNTIME_DIR in a plain shell, the offscreen platform) say nothing about the questions.
void QuietQtNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "quiztool: %s\n", message.toLocal8Bit().constData());
    }
}

} // namespace

struct BoardFit::Impl {
    bool nativeGeoTimes = false;
    QFont questionFont;
    QFont answerFont;

    // The game shows GEORGIAN-PS bytes one to one in a real "Geo_Times", and as Unicode Georgian otherwise.
    QString Shown(const std::string& utf8) const {
        if (nativeGeoTimes) {
            const std::string bytes = base::Utf8ToGeorgian(utf8);
            return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
        }
        return QString::fromStdString(utf8);
    }
};

BoardFit::BoardFit() : impl_(std::make_unique<Impl>()) {
    if (QGuiApplication::instance() == nullptr) {
        // A tool run from a terminal or from CTest has no display to rely on; font metrics need none.
        if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
        qInstallMessageHandler(QuietQtNotes);
        static int argc = 1;
        static char name[] = "quiztool";
        static char* argv[] = {name, nullptr};
        // Lives to the end of the process: the font database does not survive a second application.
        new QGuiApplication(argc, argv);
    }
    impl_->nativeGeoTimes = QFontDatabase::families().contains(GeorgianFontFamily);
    if (!impl_->nativeGeoTimes) {
        // The same substitution the game installs, before any font resolves the family.
        QStringList substitutes;
        for (const QLatin1String family : platform::GeorgianFontSubstitutes) {
            substitutes.append(family);
        }
        QFont::insertSubstitutions(GeorgianFontFamily, substitutes);
    }
    impl_->questionFont = QFont(GeorgianFontFamily);
    impl_->questionFont.setPixelSize(QuestionPixelSize);
    impl_->answerFont = QFont(GeorgianFontFamily);
    impl_->answerFont.setPixelSize(AnswerPixelSize);
}

BoardFit::~BoardFit() = default;

int BoardFit::QuestionLines(const std::string& utf8) const {
    // The rich text box wraps at word boundaries and breaks a word only when it is wider than the box.
    QTextLayout layout(impl_->Shown(utf8), impl_->questionFont);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(QuestionBoxWidth);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

int BoardFit::AnswerWidth(const std::string& utf8) const {
    return QFontMetrics(impl_->answerFont).horizontalAdvance(impl_->Shown(utf8));
}

int BoardFit::QuestionLineSpacing() const {
    return QFontMetrics(impl_->questionFont).lineSpacing();
}

std::string BoardFit::ResolvedFamily() const {
    return QFontInfo(impl_->questionFont).family().toStdString();
}

bool BoardFit::MeasuresInTheGamesFont() const {
    return impl_->nativeGeoTimes ||
           QFontInfo(impl_->questionFont).family() == QString(platform::GeorgianFontSubstitutes.front());
}

std::string BoardFit::TheGamesFont() const {
    return QString(platform::GeorgianFontSubstitutes.front()).toStdString();
}

} // namespace quiztool

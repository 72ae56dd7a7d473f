// SPDX-License-Identifier: GPL-3.0-or-later
// artgen: draws the board's pictures and writes them as uncompressed BMP files, plus preview.png, a composite
// of all of them (the board as the player first sees it, then every source picture). Each picture is drawn
// three times, for screens of 1, 2 and 3 device pixels per layout pixel: NAME.bmp, NAME@2x.bmp, NAME@3x.bmp.
// The program icon is drawn also at 4x and 8x (128 and 256 pixels), the larger sizes the desktop's icon theme
// installs (program_icon@4x.bmp, program_icon@8x.bmp); the program itself compiles in the three sets only.
//
//   QT_QPA_PLATFORM=offscreen artgen <assets folder>
//
// The output depends on nothing but this program (and, for the program icon, the BPG Georgian fonts), so two
// runs write the same bytes.
#include "tools/artgen/Pictures.h"

#include "ui/BoardGeometry.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <cstdio>
#include <stdexcept>

namespace {

namespace g = ui::geometry;
using namespace artgen;

// The icon theme's sizes beyond the three sets: 128 and 256 pixels.
constexpr int kInstalledIconDensities[] = {4, 8};

void Write(const QImage& image, const QString& path) {
    QImageWriter writer(path, "bmp");
    if (!writer.write(image))
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 writer.errorString().toStdString());
}

struct Delivered {
    QImage frame, plain, chosen, lit, ladder, litLadder, fifty, phone, audience, host, icon;
};

// The pictures as the board gets them, in the colour counts the board's files have always used. Qt writes
// 1-, 8- and 24-bit BMP only, so the 16-colour pictures are 8-bit files with a palette of at most 16 entries.
Delivered DrawAll(int density) {
    return {
        ToIndexed(DrawQuestionFrame(density), 16),
        ToIndexed(DrawAnswerSheet(Sheet::Plain, density), 16),
        ToIndexed(DrawAnswerSheet(Sheet::Chosen, density), 256),
        ToIndexed(DrawAnswerSheet(Sheet::Lit, density), 16),
        ToIndexed(DrawLadder(false, density), 16),
        ToIndexed(DrawLadder(true, density), 256),
        ToIndexed(DrawLifelineIcon(game::Lifeline::FiftyFifty, density), 256),
        ToIndexed(DrawLifelineIcon(game::Lifeline::Phone, density), 256),
        ToIndexed(DrawLifelineIcon(game::Lifeline::Audience, density), 256),
        DrawHost(density).convertToFormat(QImage::Format_RGB888),
        ToIndexed(DrawProgramIcon(density), 16),
    };
}

// The board laid out as the main window places its pictures, mid-game: answer 1 chosen, 2 plain, 3 lit, 4
// plain, level 5 lit and the phone crossed out; below it, each source picture, and the icon enlarged.
QImage Preview(const Delivered& d) {
    const int boardW = 598, boardH = 404;
    QImage out(boardW + 16 + 2 * g::LadderSize.width + 8, boardH + 170, QImage::Format_RGB32);
    out.fill(qRgb(48, 48, 56));
    QPainter p(&out);
    p.fillRect(QRect(0, 0, boardW, boardH), Qt::black);
    p.drawImage(8, 256, d.frame);
    auto panel = [&](const QImage& sheet, int answer, int x, int y) {
        const g::Rect r = g::AnswerSource[std::size_t(answer - 1)];
        p.drawImage(x, y, sheet, r.left, r.top, r.Width(), r.Height());
    };
    panel(d.chosen, 1, 8, 326);
    panel(d.plain, 2, 229, 326);
    panel(d.lit, 3, 8, 360);
    panel(d.plain, 4, 229, 360);
    p.drawImage(456, 6, d.ladder);
    const g::Rect band = g::LadderBand[4];
    p.drawImage(456, 6 + band.top, d.litLadder, 0, band.top, band.Width(), band.Height());
    p.drawImage(8, 32, d.fifty);
    p.drawImage(8, 104, d.phone);
    p.drawImage(8, 176, d.audience);
    p.setPen(QPen(QColor(QRgb{g::CrossRed}), g::CrossPenWidth));
    for (const g::Line& l : g::CrossLines)
        p.drawLine(8 + l.x1, 104 + l.y1, 8 + l.x2, 104 + l.y2);
    p.drawImage(192, 24, d.host);

    const int below = boardH + 8;
    p.drawImage(8, below, d.plain);
    p.drawImage(8 + 232, below, d.chosen);
    p.drawImage(8 + 464, below, d.lit);
    p.drawImage(boardW + 16, 6, d.ladder);
    p.drawImage(boardW + 16 + g::LadderSize.width + 8, 6, d.litLadder);
    p.drawImage(boardW + 16, below, d.fifty);
    p.drawImage(boardW + 16 + 68, below, d.phone);
    p.drawImage(boardW + 16 + 136, below, d.audience);
    p.drawImage(QRect(boardW + 16 + 136 + 68, below, 64, 64), d.icon);
    p.drawImage(boardW + 16 + 136 + 68 + 72, below, d.icon);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <assets folder>\n", argv[0]);
        return 2;
    }
    try {
        const QDir dir(QString::fromLocal8Bit(argv[1]));
        if (!dir.exists())
            throw std::runtime_error("no such folder: " + std::string(argv[1]));
        for (const int density : {1, 2, 3}) {
            const Delivered d = DrawAll(density);
            const QString suffix = density == 1 ? QString() : QStringLiteral("@%1x").arg(density);
            auto file = [&](const char* name) {
                return dir.filePath(QString::fromLatin1(name) + suffix + QStringLiteral(".bmp"));
            };
            Write(d.frame, file("frame"));
            Write(d.plain, file("panels_plain"));
            Write(d.chosen, file("panels_chosen"));
            Write(d.lit, file("panels_lit"));
            Write(d.ladder, file("ladder_plain"));
            Write(d.litLadder, file("ladder_lit"));
            Write(d.fifty, file("icon_5050"));
            Write(d.phone, file("icon_phone"));
            Write(d.audience, file("icon_audience"));
            Write(d.host, file("host"));
            Write(d.icon, file("program_icon"));
            if (density == 1) {
                QImageWriter preview(dir.filePath(QStringLiteral("preview.png")), "png");
                if (!preview.write(Preview(d)))
                    throw std::runtime_error("cannot write preview.png");
            }
        }
        for (const int density : kInstalledIconDensities) {
            Write(ToIndexed(DrawProgramIcon(density), 16),
                  dir.filePath(QStringLiteral("program_icon@%1x.bmp").arg(density)));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artgen/Pictures.h"

#include "quizdata/Prizes.h"
#include "ui/BoardGeometry.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>
#include <vector>

namespace artgen {

namespace g = ui::geometry;

namespace {

QRgb Rgb(std::uint32_t rrggbb) {
    return qRgb((rrggbb >> 16) & 0xff, (rrggbb >> 8) & 0xff, rrggbb & 0xff);
}

QImage Blank(g::Size size, int density, QRgb colour = qRgb(0, 0, 0)) {
    QImage image(size.width * density, size.height * density, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage BlankMask(const QImage& like) {
    QImage mask(like.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    return mask;
}

// Fills layout rows top..bottom and columns left..right, both inclusive, as the picture descriptions count
// them: at `density` each layout pixel is density x density pixels of the picture.
void FillSpan(QImage& image, int left, int top, int right, int bottom, QRgb colour, int density) {
    for (int y = top * density; y < (bottom + 1) * density; ++y)
        for (int x = left * density; x < (right + 1) * density; ++x)
            image.setPixel(x, y, colour);
}

// A long flat hexagon in pixel-edge coordinates: flat top at `top`, flat bottom at `bottom` (the line below
// the last row), pointed ends at `left`/`right` on the line `middle`.
struct Hexagon {
    double top, bottom, middle;
    double left, right;
    double topLeft, topRight, bottomLeft, bottomRight;
};

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Pixels whose centre lies inside the hexagon and within 3 layout pixels of its edge become the bright green
// outline (3 pixels on the flat edges, 3 across the slanted ones); the rest of the inside gets `fill`.
// Drawn pixel by pixel rather than with a pen so the flat edges land on exactly the rows the board needs; at
// a higher density the centres are those of the finer pixels, so the slants step finer.
void DrawHexagon(QImage& image, const Hexagon& h, QRgb fill, int density) {
    const double xs[6] = {h.left, h.topLeft, h.topRight, h.right, h.bottomRight, h.bottomLeft};
    const double ys[6] = {h.middle, h.top, h.top, h.middle, h.bottom, h.bottom};
    const QRgb green = Rgb(g::BrightGreen);
    for (int y = int(h.top) * density; y < int(std::ceil(h.bottom)) * density; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double px = (x + 0.5) / density, py = (y + 0.5) / density;
            bool inside = true;
            double edge = 1e9;
            for (int i = 0; i < 6; ++i) {
                const int j = (i + 1) % 6;
                // Vertices run clockwise on screen (y down), so inside points lie to the right of each edge.
                const double cross = (xs[j] - xs[i]) * (py - ys[i]) - (ys[j] - ys[i]) * (px - xs[i]);
                if (cross < 0)
                    inside = false;
                edge = std::min(edge, SegmentDistance(px, py, xs[i], ys[i], xs[j], ys[j]));
            }
            if (inside)
                image.setPixel(x, y, edge < g::LineWidth ? green : fill);
        }
    }
}

// --- The thin prize digits ---------------------------------------------------------------------------------

// Digits are stroked paths in a 12 x 22 cell with a 2-pixel pen, so they are exactly 22 pixels tall and look
// the same on every machine (no font is involved).
constexpr int DigitWidth = 12;
constexpr int DotWidth = 3;
constexpr int GlyphGap = 2;
constexpr int DigitHeight = 22;

QPainterPath DigitPath(char c) {
    QPainterPath p;
    switch (c) {
    case '0':
        p.addEllipse(QRectF(1, 1, 10, 20));
        break;
    case '1':
        p.moveTo(2.5, 5.5);
        p.lineTo(7.5, 1);
        p.lineTo(7.5, 21);
        break;
    case '2':
        p.arcMoveTo(QRectF(1.2, 1, 9.6, 10), 165);
        p.arcTo(QRectF(1.2, 1, 9.6, 10), 165, -200);
        p.lineTo(1, 21);
        p.lineTo(11, 21);
        break;
    case '3':
        p.arcMoveTo(QRectF(1.5, 1, 9, 9.6), 155);
        p.arcTo(QRectF(1.5, 1, 9, 9.6), 155, -245);
        p.arcTo(QRectF(1, 10.6, 10, 10.4), 90, -255);
        break;
    case '4':
        p.moveTo(8.5, 21);
        p.lineTo(8.5, 1);
        p.lineTo(1, 15);
        p.lineTo(11, 15);
        break;
    case '5':
        p.moveTo(10.5, 1);
        p.lineTo(2.6, 1);
        p.lineTo(1.9, 11.2);
        p.arcTo(QRectF(1, 8.5, 10, 12.5), 145, -295);
        break;
    case '8':
        p.addEllipse(QRectF(2, 1, 8, 9.6));
        p.addEllipse(QRectF(1, 10.6, 10, 10.4));
        break;
    default:
        throw std::logic_error("no thin glyph for this character");
    }
    return p;
}

int TextWidth(const char* text) {
    int width = 0;
    for (const char* c = text; *c; ++c)
        width += (*c == '.' ? DotWidth : DigitWidth) + (c[1] ? GlyphGap : 0);
    return width;
}

// Draws `text` into the coverage mask with its last column at `rightColumn` and its top row at `top` (layout
// pixels of a mask drawn at `density`); the strokes are rendered smooth and then cut at half coverage, which
// gives clean hard-edged pixels.
void DrawThinText(QImage& mask, const char* text, int rightColumn, int top, int density, double scale = 1.0,
                  double pen = 2.0) {
    QImage cover(mask.size(), QImage::Format_Grayscale8);
    cover.fill(0);
    {
        QPainter p(&cover);
        p.setRenderHint(QPainter::Antialiasing);
        if (density != 1)
            p.scale(density, density);
        p.setPen(QPen(Qt::white, pen, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        double x = rightColumn + 1 - TextWidth(text) * scale;
        for (const char* c = text; *c; ++c) {
            if (*c == '.') {
                p.fillRect(QRectF(x, top + (DigitHeight - 2) * scale, 2 * scale, 2 * scale), Qt::white);
                x += (DotWidth + GlyphGap) * scale;
                continue;
            }
            p.save();
            p.translate(x, top);
            p.scale(scale, scale);
            p.setPen(QPen(Qt::white, pen / scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(DigitPath(*c));
            p.restore();
            x += (DigitWidth + GlyphGap) * scale;
        }
    }
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* from = cover.constScanLine(y);
        uchar* to = mask.scanLine(y);
        for (int x = 0; x < mask.width(); ++x)
            if (from[x] >= 128)
                to[x] = 255;
    }
}

} // namespace

void PaintCoverage(QImage& target, const QImage& mask, QRgb colour, int levels) {
    for (int y = 0; y < target.height(); ++y) {
        const uchar* cover = mask.constScanLine(y);
        for (int x = 0; x < target.width(); ++x) {
            if (cover[x] == 0)
                continue;
            const int step = (cover[x] * (levels - 1) + 127) / 255;
            if (step == 0)
                continue;
            const QRgb under = target.pixel(x, y);
            auto mix = [&](int a, int b) { return (a * (levels - 1 - step) + b * step) / (levels - 1); };
            target.setPixel(x, y,
                            qRgb(mix(qRed(under), qRed(colour)), mix(qGreen(under), qGreen(colour)),
                                 mix(qBlue(under), qBlue(colour))));
        }
    }
}

QImage ToIndexed(const QImage& rgb, int maxColours) {
    std::map<QRgb, int> index;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            index.emplace(rgb.pixel(x, y) | 0xff000000u, 0);
    if (int(index.size()) > maxColours)
        throw std::runtime_error("picture uses " + std::to_string(index.size()) + " colours, more than " +
                                 std::to_string(maxColours));
    QList<QRgb> palette;
    for (auto& [colour, i] : index) {
        i = int(palette.size());
        palette.push_back(colour);
    }
    // A full palette of the picture's colour depth: Qt writes a 4-bit file for 16 entries or fewer and an
    // 8-bit one above, so this keeps a 256-colour picture 8-bit however few colours it happens to use.
    while (palette.size() < maxColours)
        palette.push_back(qRgb(0, 0, 0));
    QImage out(rgb.size(), QImage::Format_Indexed8);
    out.setColorTable(palette);
    // The BMP writer copies each row with its padding into the file: clear every byte, padding included
    // (fill() sets only the pixels), so the file is the same at every run.
    std::memset(out.bits(), 0, static_cast<std::size_t>(out.sizeInBytes()));
    for (int y = 0; y < rgb.height(); ++y) {
        uchar* line = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            line[x] = uchar(index.at(rgb.pixel(x, y) | 0xff000000u));
    }
    return out;
}

QImage DrawQuestionFrame(int density) {
    QImage image = Blank(g::QuestionFrameSize, density);
    const QRgb green = Rgb(g::BrightGreen);
    // Top edge rows 0-2 from column 44 to 395, bottom edge rows 58-60 from 43 to 397, points on rows 29-31.
    DrawHexagon(image, {0, 61, 30.5, 17, 424, 44, 396, 43, 398}, Rgb(g::Black), density);
    // Connectors from each point to the side, then down to the bottom row where the answer panels begin.
    FillSpan(image, 1, 29, 20, 31, green, density);
    FillSpan(image, 1, 29, 3, 69, green, density);
    FillSpan(image, 419, 29, 444, 31, green, density);
    FillSpan(image, 442, 29, 444, 69, green, density);
    return image;
}

QImage DrawAnswerSheet(Sheet sheet, int density) {
    const QRgb fill = sheet == Sheet::Plain    ? Rgb(g::Black)
                      : sheet == Sheet::Chosen ? Rgb(g::ChosenOrange)
                                               : Rgb(g::LitGreen);
    const QRgb green = Rgb(g::BrightGreen);
    QImage image = Blank(g::AnswerSheetSize, density);

    // Every panel is 33 rows from flat edge to flat edge with its points on the middle row; the slants are 45
    // degrees. Panels of the left column point right to the edge of their region, where the right column's
    // panels start, so on the board the two panels of a row join at their points.
    auto leftColumnPanel = [&](int top) {
        const double middle = top + 16.5;
        DrawHexagon(image, {double(top), top + 33.0, middle, 17, 221, 33.5, 204.5, 33.5, 204.5}, fill,
                    density);
        FillSpan(image, 1, top + 15, 20, top + 17, green,
                 density); // branch from the connector to the left point
        FillSpan(image, 214, top + 15, 220, top + 17, green,
                 density); // the right point runs to the region's edge
    };
    auto rightColumnPanel = [&](int top) {
        const double middle = top + 16.5;
        DrawHexagon(image, {double(top), top + 33.0, middle, 0, 204, 16.5, 187.5, 16.5, 187.5}, fill,
                    density);
        FillSpan(image, 0, top + 15, 6, top + 17, green, density);
        FillSpan(image, 200, top + 15, 223, top + 17, green, density);
    };
    leftColumnPanel(1);    // answer 1, rows 1..33; row 34 is the seam
    leftColumnPanel(36);   // answer 3, rows 36..68
    rightColumnPanel(72);  // answer 2, rows 72..104; row 105 is the seam
    rightColumnPanel(107); // answer 4, rows 107..139

    // The vertical connectors continue those of the question frame (columns 1-3 and 442-444 of the frame).
    FillSpan(image, 1, 0, 3, 53, green, density);
    FillSpan(image, 221, 71, 223, 124, green, density);
    return image;
}

QImage DrawLadder(bool lit, int density) {
    QImage image = Blank(g::LadderSize, density);
    const QRgb green = Rgb(g::BrightGreen);
    if (lit)
        FillSpan(image, 4, 4, 131, 386, Rgb(g::LitRed), density);
    FillSpan(image, 1, 1, 134, 3, green, density);
    FillSpan(image, 1, 387, 134, 389, green, density);
    FillSpan(image, 1, 1, 3, 389, green, density);
    FillSpan(image, 132, 1, 134, 389, green, density);

    // The prizes are hard-edged (two colours only), so the plain and the lit ladder differ in the background
    // alone and any band of one fits the other.
    for (int level = 1; level <= 15; ++level) {
        QImage mask = BlankMask(image);
        DrawThinText(mask, quizdata::Prizes[std::size_t(level)], g::LadderPrizeRightColumn,
                     g::LadderBand[std::size_t(level - 1)].top + 1, density);
        PaintCoverage(image, mask, Rgb(g::IsMilestoneLevel(level) ? g::PrizeYellow : g::PrizeBlue), 2);
    }
    return image;
}

namespace {

constexpr QRgb LightBlue = qRgb(120, 196, 255);

void DrawHandset(QPainter& p) {
    // A classic handset: ear cup, curved grip, mouth cup; drawn upright, then turned.
    QPainterPath handset;
    handset.moveTo(-4, -17);
    handset.cubicTo(-11, -16, -13, -11, -12, -6);
    handset.lineTo(-12, 6);
    handset.cubicTo(-13, 11, -11, 16, -4, 17);
    handset.lineTo(1, 16);
    handset.cubicTo(3, 15.5, 3.5, 13.5, 2.5, 12);
    handset.lineTo(0, 8.5);
    handset.cubicTo(-1, 7.5, -3, 7.5, -4.5, 8);
    handset.cubicTo(-6.5, 3, -6.5, -3, -4.5, -8);
    handset.cubicTo(-3, -7.5, -1, -7.5, 0, -8.5);
    handset.lineTo(2.5, -12);
    handset.cubicTo(3.5, -13.5, 3, -15.5, 1, -16);
    handset.closeSubpath();
    p.save();
    p.translate(22, 30);
    p.rotate(-35);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(handset);
    p.restore();
}

void DrawCoiledCord(QPainter& p) {
    // A cord leaving the mouth cup, coiled as a row of loops (a prolate trochoid) that sags to the right.
    QPainterPath cord;
    const double x0 = 24, y0 = 45;
    const int steps = 240;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double angle = t * 2 * M_PI * 6.5;
        const double baseX = x0 + t * 21;
        const double baseY = y0 - 4 * std::sin(t * M_PI) - t * 12;
        const double x = baseX - 2.6 * std::sin(angle);
        const double y = baseY + 3.2 * std::cos(angle) - 3.2;
        if (i == 0)
            cord.moveTo(x, y);
        else
            cord.lineTo(x, y);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(cord);
}

void DrawPerson(QPainter& p, double cx, double headY, double scale) {
    // Head and shoulders; the dark rim keeps people that overlap apart.
    QPainterPath shoulders;
    const double top = headY + 8.5 * scale;
    shoulders.moveTo(cx - 9.5 * scale, headY + 22 * scale);
    shoulders.cubicTo(cx - 9.5 * scale, top, cx - 5 * scale, top, cx, top);
    shoulders.cubicTo(cx + 5 * scale, top, cx + 9.5 * scale, top, cx + 9.5 * scale, headY + 22 * scale);
    shoulders.closeSubpath();
    QPainterPath head;
    head.addEllipse(QPointF(cx, headY), 4.6 * scale, 5.2 * scale);
    p.setPen(QPen(Qt::black, 1.6));
    p.setBrush(Qt::white);
    p.drawPath(shoulders);
    p.drawPath(head);
}

} // namespace

QImage DrawLifelineIcon(game::Lifeline lifeline, int density) {
    QImage image = Blank(g::LifelineIconSize, density);
    const QRgb green = Rgb(g::BrightGreen);
    FillSpan(image, 0, 0, 59, 2, green, density);
    FillSpan(image, 0, 59, 59, 61, green, density);
    FillSpan(image, 0, 0, 2, 61, green, density);
    FillSpan(image, 57, 0, 59, 61, green, density);

    QImage mask = BlankMask(image);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        if (density != 1)
            p.scale(density, density);
        // Everything inside the oval is clipped to it, so the drawings never touch the frame.
        const QRectF oval(6.5, 8.5, 47, 45);
        QPainterPath inside;
        inside.addEllipse(oval.adjusted(2, 2, -2, -2));
        p.setClipPath(inside);
        switch (lifeline) {
        case game::Lifeline::FiftyFifty:
            break; // drawn below as hard-edged digits
        case game::Lifeline::Phone:
            DrawCoiledCord(p);
            DrawHandset(p);
            break;
        case game::Lifeline::Audience:
            DrawPerson(p, 18.5, 25, 0.95);
            DrawPerson(p, 41.5, 25, 0.95);
            DrawPerson(p, 30, 29, 1.1);
            break;
        }
        p.setClipping(false);
        p.setPen(QPen(Qt::white, 2.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(oval);
    }
    if (lifeline == game::Lifeline::FiftyFifty) {
        // "50:50" in the ladder's digits, half size, with a colon of two dots.
        QImage digits = BlankMask(image);
        DrawThinText(digits, "50", 25, 25, density, 0.55, 2.0);
        DrawThinText(digits, "50", 47, 25, density, 0.55, 2.0);
        for (int y = 0; y < digits.height(); ++y)
            for (int x = 0; x < digits.width(); ++x)
                mask.scanLine(y)[x] = std::max(mask.constScanLine(y)[x], digits.constScanLine(y)[x]);
        FillSpan(mask, 29, 28, 30, 29, qRgb(255, 255, 255), density);
        FillSpan(mask, 29, 33, 30, 34, qRgb(255, 255, 255), density);
    }
    PaintCoverage(image, mask, LightBlue, 48);
    return image;
}

namespace {

// Packs the letters of `text` one pixel apart, hard-edged, from the small Georgian font, and centres the line
// on the picture's width with its baseline at `baseline`. At 32 x 32 the font's own spacing would not fit
// "ველანი" on one line. Sizes are layout pixels. The line is laid out from the letters hinted at 1x; at a
// higher density each letter is rendered that many times larger and centred on its 1x place, so the denser
// icon is the same drawing.
void DrawTightLine(QImage& mask, const QString& text, int pixelSize, int baseline, int density) {
    struct Glyph {
        QImage image;
        int left, right;
    };
    auto render = [&](QChar c, int scale) {
        QFont font(QStringLiteral("BPG DejaVu Sans 2011 GNU-GPL"));
        font.setPixelSize(pixelSize * scale);
        font.setStyleStrategy(QFont::NoAntialias);
        font.setHintingPreference(QFont::PreferFullHinting);
        QImage cell(16 * scale, 20 * scale, QImage::Format_Grayscale8);
        cell.fill(0);
        {
            QPainter p(&cell);
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(QPointF(3 * scale, 14 * scale), QString(c));
        }
        // Hinted at 8 and 10 pixels the strokes are a whole pixel wide; at a larger size they are thinner
        // than that: a pixel more to right and bottom brings them near a layout pixel, as at 1x.
        if (scale > 1) {
            const QImage thin = cell.copy();
            for (int y = 0; y < cell.height(); ++y)
                for (int x = 0; x < cell.width(); ++x)
                    for (int dy = 0; dy < 2 && y - dy >= 0; ++dy)
                        for (int dx = 0; dx < 2 && x - dx >= 0; ++dx)
                            cell.scanLine(y)[x] =
                                std::max(cell.constScanLine(y)[x], thin.constScanLine(y - dy)[x - dx]);
        }
        int left = cell.width(), right = -1;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                if (cell.constScanLine(y)[x] >= 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return Glyph{cell, left, right};
    };
    std::vector<Glyph> layout, drawn;
    int total = 0;
    for (const QChar c : text) {
        layout.push_back(render(c, 1));
        drawn.push_back(density == 1 ? layout.back() : render(c, density));
        total += layout.back().right - layout.back().left + 1;
    }
    total += int(layout.size()) - 1;
    int x = (mask.width() / density - total) / 2;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const Glyph& glyph = drawn[i];
        const int layoutWidth = layout[i].right - layout[i].left + 1;
        const int at = x * density + (layoutWidth * density - (glyph.right - glyph.left + 1)) / 2;
        for (int y = 0; y < glyph.image.height(); ++y) {
            const int ty = (baseline - 14) * density + y;
            if (ty < 0 || ty >= mask.height())
                continue;
            for (int gx = glyph.left; gx <= glyph.right; ++gx)
                if (glyph.image.constScanLine(y)[gx] >= 128 && at + gx - glyph.left >= 0 &&
                    at + gx - glyph.left < mask.width())
                    mask.scanLine(ty)[at + gx - glyph.left] = 255;
        }
        x += layoutWidth + 1;
    }
}

// Hand-set 4 x 7 pixel digits for "20.000", the smallest size at which a zero still reads as a zero.
void DrawIconPrize(QImage& mask, int left, int top) {
    static const char* const two[7] = {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"};
    static const char* const zero[7] = {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."};
    int x = left;
    for (const char c : std::string("20.000")) {
        if (c == '.') {
            mask.scanLine(top + 6)[x] = 255;
            x += 2;
            continue;
        }
        const char* const* rows = c == '2' ? two : zero;
        for (int y = 0; y < 7; ++y)
            for (int dx = 0; dx < 4; ++dx)
                if (rows[y][dx] == '#')
                    mask.scanLine(top + y)[x + dx] = 255;
        x += 5;
    }
}

} // namespace

QImage DrawProgramIcon(int density) {
    QImage image = Blank(g::ProgramIconSize, density);
    QImage yellowMask = BlankMask(image);
    QImage greenMask = BlankMask(image);
    // "Korvelan" in Georgian (UTF-8 here: the font, not GEORGIAN-PS, draws these) on two lines.
    DrawTightLine(yellowMask, QString::fromUtf8("კორ"), 10, 8, density);
    DrawTightLine(yellowMask, QString::fromUtf8("ველანი"), 8, 18, density);
    // Above 1x there are pixels enough for the ladder's own thin digits, 7 layout pixels tall, in the place
    // of the hand-set ones (columns 3 to 28, rows 24 to 30).
    if (density == 1)
        DrawIconPrize(greenMask, 3, 24);
    else
        DrawThinText(greenMask, "20.000", 28, 24, density, 7.0 / DigitHeight, 1.2);
    PaintCoverage(image, yellowMask, Rgb(g::PrizeYellow), 2);
    PaintCoverage(image, greenMask, Rgb(g::BrightGreen), 2);
    return image;
}

} // namespace artgen

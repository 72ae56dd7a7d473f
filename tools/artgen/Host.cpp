// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artgen/Pictures.h"

#include "ui/BoardGeometry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

namespace artgen {

namespace {

// The host stands square to the camera: the right half of a symmetric shape is the left half mirrored about
// the picture's middle column.
QPainterPath Mirrored(const QPainterPath& left) {
    return QTransform(-1, 0, 0, 1, ui::geometry::HostPictureSize.width, 0).map(left);
}

// The host is lit from the upper left by a warm key light, with a cool rim light from the right: every shape
// below takes its gradient from that one arrangement.
constexpr double Cx = 120; // the face's centre line

QColor Skin(int lighten = 0) {
    return QColor(222, 170, 132).lighter(100 + lighten);
}

void Background(QPainter& p) {
    p.fillRect(QRectF(0, 0, 240, 207), Qt::black);
    // A faint studio haze behind the head and two soft lamps high in the back.
    QRadialGradient haze(QPointF(Cx, 70), 125);
    haze.setColorAt(0, QColor(34, 40, 78));
    haze.setColorAt(0.55, QColor(14, 16, 36));
    haze.setColorAt(1, Qt::black);
    p.fillRect(QRectF(0, 0, 240, 207), haze);
    for (const auto& [x, y, r, c] : {std::tuple{28.0, 22.0, 16.0, QColor(70, 80, 160, 120)},
                                     std::tuple{214.0, 30.0, 20.0, QColor(120, 70, 150, 100)},
                                     std::tuple{190.0, 12.0, 8.0, QColor(150, 150, 220, 110)}}) {
        QRadialGradient lamp(QPointF(x, y), r);
        lamp.setColorAt(0, c);
        lamp.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(QRectF(x - r, y - r, 2 * r, 2 * r), lamp);
    }
}

void Suit(QPainter& p) {
    // Shoulders and jacket.
    QPainterPath jacket;
    jacket.moveTo(2, 207);
    jacket.cubicTo(4, 178, 18, 162, 58, 154);
    jacket.cubicTo(78, 150, 92, 145, 100, 138);
    jacket.lineTo(140, 138);
    jacket.cubicTo(148, 145, 162, 150, 182, 154);
    jacket.cubicTo(222, 162, 236, 178, 238, 207);
    jacket.closeSubpath();
    QLinearGradient cloth(QPointF(20, 150), QPointF(230, 200));
    cloth.setColorAt(0, QColor(58, 62, 80));
    cloth.setColorAt(0.45, QColor(30, 32, 44));
    cloth.setColorAt(1, QColor(16, 17, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(cloth);
    p.drawPath(jacket);

    // Shoulder seams catch the key light on the left and the rim light on the right.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(96, 102, 128, 150), 2.2, Qt::SolidLine, Qt::RoundCap));
    QPainterPath leftRim;
    leftRim.moveTo(6, 196);
    leftRim.cubicTo(9, 176, 22, 163, 58, 155.5);
    p.drawPath(leftRim);
    p.setPen(QPen(QColor(110, 130, 200, 120), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(Mirrored(leftRim));

    // Shirt front between the lapels.
    QPainterPath shirt;
    shirt.moveTo(100, 138);
    shirt.lineTo(140, 138);
    shirt.lineTo(134, 175);
    shirt.lineTo(120, 207);
    shirt.lineTo(106, 175);
    shirt.closeSubpath();
    QLinearGradient linen(QPointF(100, 140), QPointF(140, 190));
    linen.setColorAt(0, QColor(246, 246, 250));
    linen.setColorAt(1, QColor(170, 174, 188));
    p.setPen(Qt::NoPen);
    p.setBrush(linen);
    p.drawPath(shirt);

    // Tie: knot under the collar, blade widening down, a sheen on its lit side and fine diagonal stripes.
    QPainterPath knot;
    knot.moveTo(112, 146);
    knot.lineTo(128, 146);
    knot.lineTo(125, 158);
    knot.lineTo(115, 158);
    knot.closeSubpath();
    QPainterPath blade;
    blade.moveTo(115, 158);
    blade.lineTo(125, 158);
    blade.lineTo(131, 196);
    blade.lineTo(120, 207);
    blade.lineTo(109, 196);
    blade.closeSubpath();
    QLinearGradient silk(QPointF(108, 0), QPointF(132, 0));
    silk.setColorAt(0, QColor(168, 28, 42));
    silk.setColorAt(0.45, QColor(128, 18, 32));
    silk.setColorAt(1, QColor(70, 8, 18));
    p.setBrush(silk);
    p.drawPath(blade);
    p.save();
    p.setClipPath(blade);
    p.setPen(QPen(QColor(205, 170, 90, 110), 1.2));
    for (int i = -6; i < 8; ++i)
        p.drawLine(QPointF(100, 150 + i * 7), QPointF(140, 180 + i * 7));
    p.restore();
    QLinearGradient knotSilk(QPointF(112, 146), QPointF(128, 158));
    knotSilk.setColorAt(0, QColor(190, 40, 54));
    knotSilk.setColorAt(1, QColor(96, 12, 24));
    p.setBrush(knotSilk);
    p.drawPath(knot);

    // Collar points over the knot.
    p.setBrush(QColor(250, 250, 252));
    QPainterPath collarLeft;
    collarLeft.moveTo(99, 134);
    collarLeft.lineTo(113, 145);
    collarLeft.lineTo(108, 160);
    collarLeft.lineTo(96, 142);
    collarLeft.closeSubpath();
    p.drawPath(collarLeft);
    p.setBrush(QColor(214, 216, 226));
    p.drawPath(Mirrored(collarLeft));

    // Lapels: a notch at the collar, rolling down to the button point; a little lighter than the jacket.
    QPainterPath lapelLeft;
    lapelLeft.moveTo(96, 140);
    lapelLeft.lineTo(108, 163);
    lapelLeft.lineTo(118, 207);
    lapelLeft.lineTo(104, 207);
    lapelLeft.lineTo(88, 168);
    lapelLeft.lineTo(80, 160);
    lapelLeft.lineTo(86, 154);
    lapelLeft.lineTo(80, 150);
    lapelLeft.closeSubpath();
    QLinearGradient lapelCloth(QPointF(80, 150), QPointF(118, 207));
    lapelCloth.setColorAt(0, QColor(72, 76, 98));
    lapelCloth.setColorAt(1, QColor(36, 38, 52));
    p.setBrush(lapelCloth);
    p.drawPath(lapelLeft);
    const QPainterPath lapelRight = Mirrored(lapelLeft);
    QLinearGradient lapelShade(QPointF(160, 150), QPointF(122, 207));
    lapelShade.setColorAt(0, QColor(40, 43, 58));
    lapelShade.setColorAt(1, QColor(22, 23, 33));
    p.setBrush(lapelShade);
    p.drawPath(lapelRight);
    // Lapel edges.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 126, 150, 160), 1.0));
    p.drawLine(QPointF(108, 163), QPointF(118, 207));
    p.setPen(QPen(QColor(10, 10, 16, 200), 1.0));
    p.drawLine(QPointF(132, 163), QPointF(122, 207));
    // A pocket square on the left breast.
    QPainterPath square;
    square.moveTo(52, 178);
    square.lineTo(56, 172);
    square.lineTo(60, 176);
    square.lineTo(64, 171);
    square.lineTo(68, 177);
    square.lineTo(68, 179);
    square.lineTo(52, 179);
    square.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(232, 232, 240));
    p.drawPath(square);
    p.setPen(QPen(QColor(12, 12, 18), 1.0));
    p.drawLine(QPointF(50, 179.5), QPointF(70, 179.5));
}

void Neck(QPainter& p) {
    QPainterPath neck;
    neck.moveTo(100, 108);
    neck.lineTo(140, 108);
    neck.lineTo(142, 140);
    neck.cubicTo(134, 148, 106, 148, 98, 140);
    neck.closeSubpath();
    QLinearGradient shade(QPointF(98, 0), QPointF(142, 0));
    shade.setColorAt(0, QColor(196, 146, 112));
    shade.setColorAt(1, QColor(120, 82, 62));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(neck);
    // The chin's shadow falls on the neck.
    QLinearGradient chinShadow(QPointF(0, 112), QPointF(0, 130));
    chinShadow.setColorAt(0, QColor(60, 34, 26, 170));
    chinShadow.setColorAt(1, QColor(60, 34, 26, 0));
    p.setBrush(chinShadow);
    p.drawPath(neck);
}

QPainterPath FaceOutline() {
    QPainterPath face;
    face.moveTo(Cx, 26);
    face.cubicTo(Cx + 26, 26, Cx + 35, 44, Cx + 35, 66);
    face.cubicTo(Cx + 35, 88, Cx + 30, 104, Cx + 20, 116);
    face.cubicTo(Cx + 12, 125, Cx + 6, 128, Cx, 128);
    face.cubicTo(Cx - 6, 128, Cx - 12, 125, Cx - 20, 116);
    face.cubicTo(Cx - 30, 104, Cx - 35, 88, Cx - 35, 66);
    face.cubicTo(Cx - 35, 44, Cx - 26, 26, Cx, 26);
    return face;
}

void Ears(QPainter& p) {
    for (int side : {-1, 1}) {
        QPainterPath ear;
        const double x = Cx + side * 33;
        ear.moveTo(x, 62);
        ear.cubicTo(x + side * 9, 56, x + side * 10, 68, x + side * 8, 80);
        ear.cubicTo(x + side * 6, 90, x + side * 2, 92, x, 90);
        ear.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(side < 0 ? Skin(-4) : QColor(150, 104, 80));
        p.drawPath(ear);
        p.setPen(QPen(QColor(120, 78, 60, 160), 1.1));
        p.setBrush(Qt::NoBrush);
        QPainterPath fold;
        fold.moveTo(x + side * 2, 66);
        fold.cubicTo(x + side * 7, 64, x + side * 7, 74, x + side * 5, 82);
        p.drawPath(fold);
    }
}

void Face(QPainter& p) {
    const QPainterPath face = FaceOutline();
    QRadialGradient skin(QPointF(Cx - 14, 62), 62, QPointF(Cx - 18, 56));
    skin.setColorAt(0, QColor(246, 204, 170));
    skin.setColorAt(0.5, QColor(222, 170, 132));
    skin.setColorAt(0.85, QColor(170, 118, 90));
    skin.setColorAt(1, QColor(118, 78, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(skin);
    p.drawPath(face);

    p.save();
    p.setClipPath(face);
    // The shadow side of the face, with a cool rim light on its very edge.
    QLinearGradient side(QPointF(Cx + 10, 0), QPointF(Cx + 36, 0));
    side.setColorAt(0, QColor(90, 50, 40, 0));
    side.setColorAt(0.8, QColor(90, 50, 40, 120));
    side.setColorAt(1, QColor(140, 160, 230, 130));
    p.fillRect(QRectF(Cx, 20, 40, 112), side);
    // A light shave shadow along the jaw and chin.
    QRadialGradient jaw(QPointF(Cx, 94), 40);
    jaw.setColorAt(0, QColor(0, 0, 0, 0));
    jaw.setColorAt(0.7, QColor(0, 0, 0, 0));
    jaw.setColorAt(1, QColor(80, 60, 60, 60));
    p.fillRect(QRectF(Cx - 40, 90, 80, 40), jaw);
    // Cheek warmth.
    for (int s : {-1, 1}) {
        QRadialGradient cheek(QPointF(Cx + s * 19, 88), 11);
        cheek.setColorAt(0, QColor(220, 110, 100, 60));
        cheek.setColorAt(1, QColor(220, 110, 100, 0));
        p.fillRect(QRectF(Cx + s * 19 - 11, 77, 22, 22), cheek);
    }
    p.restore();
}

void Eyes(QPainter& p) {
    for (int side : {-1, 1}) {
        const double x = Cx + side * 14;
        const double y = 70;
        // Soft shadow of the brow bone over the eye.
        QRadialGradient socket(QPointF(x, y - 1), 11);
        socket.setColorAt(0, QColor(120, 70, 56, 90));
        socket.setColorAt(1, QColor(120, 70, 56, 0));
        p.fillRect(QRectF(x - 12, y - 12, 24, 22), socket);

        QPainterPath eye;
        eye.moveTo(x - 8, y);
        eye.cubicTo(x - 4, y - 5, x + 4, y - 5, x + 8, y - 0.5);
        eye.cubicTo(x + 4, y + 3.5, x - 4, y + 3.5, x - 8, y);
        p.setPen(Qt::NoPen);
        p.setBrush(side < 0 ? QColor(244, 240, 236) : QColor(214, 206, 204));
        p.drawPath(eye);
        p.save();
        p.setClipPath(eye);
        QRadialGradient iris(QPointF(x + 0.5, y - 0.5), 4.2);
        iris.setColorAt(0, QColor(120, 84, 40));
        iris.setColorAt(0.7, QColor(86, 56, 28));
        iris.setColorAt(1, QColor(40, 26, 16));
        p.setBrush(iris);
        p.drawEllipse(QPointF(x + 0.5, y - 0.5), 4.2, 4.2);
        p.setBrush(QColor(10, 8, 8));
        p.drawEllipse(QPointF(x + 0.5, y - 0.5), 1.8, 1.8);
        p.restore();
        p.setBrush(QColor(255, 255, 255, 230));
        p.drawEllipse(QPointF(x - 1, y - 2), 1.1, 1.1);
        // Upper lid line and lashes, a fainter lower lid.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(50, 30, 24), 1.5, Qt::SolidLine, Qt::RoundCap));
        QPainterPath lid;
        lid.moveTo(x - 8.5, y + 0.3);
        lid.cubicTo(x - 4, y - 5.4, x + 4, y - 5.4, x + 8.5, y - 0.8);
        p.drawPath(lid);
        p.setPen(QPen(QColor(140, 90, 70, 140), 0.8));
        QPainterPath crease;
        crease.moveTo(x - 7, y - 4);
        crease.cubicTo(x - 3, y - 8, x + 3, y - 8, x + 7, y - 4.5);
        p.drawPath(crease);
        QPainterPath lower;
        lower.moveTo(x - 6, y + 2.5);
        lower.cubicTo(x - 2, y + 4.5, x + 3, y + 4.5, x + 7, y + 1.5);
        p.drawPath(lower);

        // Eyebrows: thick at the inner end, tapering outward, slightly raised (a friendly look).
        QPainterPath brow;
        brow.moveTo(x - side * 9, y - 9);
        brow.cubicTo(x - side * 3, y - 13.5, x + side * 5, y - 13.5, x + side * 11, y - 10);
        brow.cubicTo(x + side * 5, y - 11.5, x - side * 3, y - 11, x - side * 9, y - 6.5);
        brow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(48, 30, 22));
        p.drawPath(brow);
    }
}

void Nose(QPainter& p) {
    // Bridge shadow on the far side, a lit tip, soft nostrils.
    QPainterPath bridge;
    bridge.moveTo(Cx + 3, 72);
    bridge.cubicTo(Cx + 4, 80, Cx + 7, 87, Cx + 7.5, 93);
    bridge.lineTo(Cx + 3, 93);
    bridge.cubicTo(Cx + 2, 86, Cx + 1, 80, Cx + 1, 72);
    bridge.closeSubpath();
    QLinearGradient bridgeShade(QPointF(Cx + 1, 0), QPointF(Cx + 8, 0));
    bridgeShade.setColorAt(0, QColor(150, 96, 72, 0));
    bridgeShade.setColorAt(1, QColor(150, 96, 72, 110));
    p.setPen(Qt::NoPen);
    p.setBrush(bridgeShade);
    p.drawPath(bridge);
    QRadialGradient tip(QPointF(Cx - 1, 92), 6);
    tip.setColorAt(0, QColor(255, 225, 200, 150));
    tip.setColorAt(1, QColor(255, 225, 200, 0));
    p.fillRect(QRectF(Cx - 7, 86, 14, 12), tip);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 62, 50, 130));
    p.drawEllipse(QPointF(Cx - 4, 97.5), 2.2, 1.1);
    p.drawEllipse(QPointF(Cx + 4, 97.5), 2.2, 1.1);
    p.setPen(QPen(QColor(150, 96, 72, 120), 1.1));
    p.setBrush(Qt::NoBrush);
    QPainterPath wings;
    wings.moveTo(Cx - 8, 94);
    wings.cubicTo(Cx - 9, 98, Cx - 6, 99, Cx - 3, 98.5);
    wings.moveTo(Cx + 8, 94);
    wings.cubicTo(Cx + 9, 98, Cx + 6, 99, Cx + 3, 98.5);
    p.drawPath(wings);
}

void Smile(QPainter& p) {
    // A broad open smile showing the upper teeth.
    QPainterPath mouth;
    mouth.moveTo(Cx - 14, 105);
    mouth.cubicTo(Cx - 7, 107.5, Cx + 7, 107.5, Cx + 14, 105);
    mouth.cubicTo(Cx + 10, 115, Cx - 10, 115, Cx - 14, 105);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 34, 34));
    p.drawPath(mouth);
    p.save();
    p.setClipPath(mouth);
    QPainterPath teeth;
    teeth.moveTo(Cx - 13, 105);
    teeth.cubicTo(Cx - 7, 107.5, Cx + 7, 107.5, Cx + 13, 105);
    teeth.lineTo(Cx + 11, 109);
    teeth.cubicTo(Cx + 5, 110.5, Cx - 5, 110.5, Cx - 11, 109);
    teeth.closeSubpath();
    QLinearGradient enamel(QPointF(Cx - 12, 0), QPointF(Cx + 12, 0));
    enamel.setColorAt(0, QColor(236, 232, 224));
    enamel.setColorAt(0.4, QColor(252, 250, 246));
    enamel.setColorAt(1, QColor(196, 190, 184));
    p.setBrush(enamel);
    p.drawPath(teeth);
    p.setPen(QPen(QColor(190, 180, 170, 110), 0.6));
    for (double tx : {-6.0, -2.0, 2.0, 6.0})
        p.drawLine(QPointF(Cx + tx, 106.5), QPointF(Cx + tx, 109.5));
    p.restore();
    // Lips: a thin upper lip line and a fuller, lit lower lip.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(150, 80, 70), 1.3, Qt::SolidLine, Qt::RoundCap));
    QPainterPath upper;
    upper.moveTo(Cx - 15, 104.5);
    upper.cubicTo(Cx - 7, 106.6, Cx + 7, 106.6, Cx + 15, 104.5);
    p.drawPath(upper);
    QPainterPath lower;
    lower.moveTo(Cx - 12, 110.5);
    lower.cubicTo(Cx - 6, 117, Cx + 6, 117, Cx + 12, 110.5);
    lower.cubicTo(Cx + 6, 114.5, Cx - 6, 114.5, Cx - 12, 110.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(186, 104, 92));
    p.drawPath(lower);
    // Smile lines and dimpled corners.
    p.setPen(QPen(QColor(150, 96, 72, 110), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int s : {-1, 1}) {
        QPainterPath fold;
        fold.moveTo(Cx + s * 9, 96);
        fold.cubicTo(Cx + s * 17, 100, Cx + s * 18, 106, Cx + s * 17, 110);
        p.drawPath(fold);
    }
}

void Hair(QPainter& p) {
    // Short, dark, side-parted on the left, with a brushed wave and sideburns.
    QPainterPath hair;
    hair.moveTo(Cx - 36, 72);
    hair.cubicTo(Cx - 40, 46, Cx - 32, 20, Cx - 8, 15);
    hair.cubicTo(Cx + 14, 10, Cx + 36, 18, Cx + 40, 44);
    hair.cubicTo(Cx + 41, 56, Cx + 38, 66, Cx + 36, 72);
    hair.lineTo(Cx + 33, 72);
    hair.cubicTo(Cx + 33, 58, Cx + 30, 48, Cx + 24, 42);
    hair.cubicTo(Cx + 8, 44, Cx - 6, 40, Cx - 16, 34);
    hair.cubicTo(Cx - 24, 40, Cx - 30, 50, Cx - 32, 72);
    hair.closeSubpath();
    QLinearGradient dark(QPointF(Cx - 30, 14), QPointF(Cx + 36, 60));
    dark.setColorAt(0, QColor(88, 62, 44));
    dark.setColorAt(0.4, QColor(48, 32, 24));
    dark.setColorAt(1, QColor(20, 14, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(dark);
    p.drawPath(hair);
    // Strands following the comb, brightest where the key light hits.
    p.save();
    p.setClipPath(hair);
    for (int i = 0; i < 9; ++i) {
        QPainterPath strand;
        strand.moveTo(Cx - 18 + i * 1.5, 18 + i * 2.2);
        strand.cubicTo(Cx - 2 + i * 3, 12 + i * 2.5, Cx + 18 + i, 20 + i * 2.5, Cx + 36, 40 + i * 3);
        p.setPen(QPen(QColor(130, 98, 70, 55 - i * 5), 0.8));
        p.drawPath(strand);
    }
    p.setPen(QPen(QColor(140, 106, 78, 50), 0.8));
    for (int i = 0; i < 5; ++i) {
        QPainterPath strand;
        strand.moveTo(Cx - 18, 20 + i * 3);
        strand.cubicTo(Cx - 28, 28 + i * 3, Cx - 33, 42 + i * 3, Cx - 34, 64);
        p.drawPath(strand);
    }
    p.restore();
    // The parting.
    p.setPen(QPen(QColor(12, 8, 6, 200), 1.0));
    QPainterPath part;
    part.moveTo(Cx - 18, 18);
    part.cubicTo(Cx - 17, 24, Cx - 16, 30, Cx - 16, 34);
    p.drawPath(part);
}

} // namespace

QImage DrawHost(int density) {
    QImage image(ui::geometry::HostPictureSize.width * density,
                 ui::geometry::HostPictureSize.height * density, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Every shape, pen and gradient is in layout pixels.
    if (density != 1)
        p.scale(density, density);
    Background(p);
    Neck(p);
    Suit(p);
    Ears(p);
    Face(p);
    Eyes(p);
    Nose(p);
    Smile(p);
    Hair(p);
    return image;
}

} // namespace artgen

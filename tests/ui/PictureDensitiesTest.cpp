// SPDX-License-Identifier: GPL-3.0-or-later
// The 2x and 3x pictures against the 1x ones: the same drawing (scaled down they match it), drawn anew at
// their density (not the 1x pixels made bigger), in place in the program, and keeping what the painting
// relies on at their scale.
#include "ImageCompare.h"
#include "PictureTestSupport.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace imagecompare;
using namespace picturetest;

QString DenseFile(const char* name, int density) {
    QString file = QString::fromLatin1(name);
    file.insert(file.lastIndexOf(QLatin1Char('.')), QStringLiteral("@%1x").arg(density));
    return QStringLiteral(KORVELAN_ASSETS_DIR "/") + file;
}

constexpr int kDensities[] = {2, 3};

TEST(DenserPictures, AreCompiledInAtTheirDensityWithExactlyTheFilesPixelsReadInPlace) {
    for (const int density : kDensities) {
        for (const PictureFile& file : kPictureFiles) {
            SCOPED_TRACE(testing::Message() << file.name << " at " << density << "x");
            const QImage decoded =
                QImage(DenseFile(file.name, density)).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(decoded.isNull());
            const QImage one = ui::CompiledPicture(file.picture, 1);
            const QImage compiled = ui::CompiledPicture(file.picture, density);
            EXPECT_EQ(compiled.size(), one.size() * density);
            EXPECT_EQ(compiled.devicePixelRatio(), density);
            EXPECT_EQ(compiled.deviceIndependentSize(), QSizeF(one.size()));
            ASSERT_EQ(compiled.size(), decoded.size());
            EXPECT_EQ(Differing(compiled, decoded, 0), 0);
            EXPECT_EQ(compiled.constBits(), ui::CompiledPicture(file.picture, density).constBits());
        }
    }
    EXPECT_TRUE(ui::CompiledPicture(ui::Picture::Host, 0).isNull());
    EXPECT_TRUE(ui::CompiledPicture(ui::Picture::Host, ui::MaxPictureDensity + 1).isNull());
}

TEST(DenserPictures, AreUncompressedBitmapsOfTheDepthOfTheir1xFile) {
    for (const int density : kDensities) {
        for (const PictureFile& file : kPictureFiles) {
            SCOPED_TRACE(testing::Message() << file.name << " at " << density << "x");
            QFile one(QStringLiteral(KORVELAN_ASSETS_DIR "/") + QString::fromLatin1(file.name));
            QFile dense(DenseFile(file.name, density));
            ASSERT_TRUE(one.open(QIODevice::ReadOnly));
            ASSERT_TRUE(dense.open(QIODevice::ReadOnly));
            const QByteArray a = one.read(54), b = dense.read(54);
            ASSERT_EQ(b.size(), 54);
            EXPECT_EQ(b.left(2), QByteArray("BM"));
            EXPECT_EQ(b.mid(28, 2), a.mid(28, 2)); // bits per pixel
            EXPECT_EQ(b.mid(30, 4), a.mid(30, 4)); // no compression
        }
    }
}

// Scaled down, a denser picture is its 1x picture: at hard edges the finer grid puts a share of a pixel on
// the other side, nothing more. The comparison is of both blurred over 3 x 3 pixels, as the eye sees a line
// one pixel wide. The program icon (not on the board) is the exception: at 32 x 32 its letters are the
// font's hinted 1x strokes, which drawn finer fall differently on every pixel; it is held to the same drawing
// only, nearer its 1x picture than another drawing is. A 2x picture of another drawing fails by far
// (checked with the lifeline icons, the most alike of the pictures).
TEST(DenserPictures, ScaledDownMatchTheir1xPicture) {
    for (const int density : kDensities) {
        for (const PictureFile& file : kPictureFiles) {
            SCOPED_TRACE(testing::Message() << file.name << " at " << density << "x");
            const QImage one = Blur(ui::CompiledPicture(file.picture, 1));
            const QImage down = Blur(AreaAverage(ui::CompiledPicture(file.picture, density), density));
            ASSERT_EQ(down.size(), one.size());
            const bool programIcon = file.picture == ui::Picture::ProgramIcon;
            EXPECT_LT(MeanDistance(down, one), programIcon ? 30.0 : 3.0);
            // Off by a quarter of the range only here and there along the outlines of shapes.
            if (!programIcon) {
                EXPECT_LT(Differing(down, one, 64), one.width() * one.height() / 200);
            }
        }
        const QImage phoneDown = AreaAverage(ui::CompiledPicture(ui::Picture::IconPhone, density), density);
        EXPECT_GT(MeanDistance(Blur(phoneDown), Blur(ui::CompiledPicture(ui::Picture::IconAudience))), 30.0);
    }
}

// The denser pictures are drawn at their density: they differ from the 1x pixels enlarged, block by block
// or smoothly, where the drawing has slants, curves or text.
TEST(DenserPictures, AreNotTheir1xPictureScaledUp) {
    for (const int density : kDensities) {
        for (const PictureFile& file : kPictureFiles) {
            SCOPED_TRACE(testing::Message() << file.name << " at " << density << "x");
            const QImage one = ui::CompiledPicture(file.picture, 1);
            const QImage dense = ui::CompiledPicture(file.picture, density);
            const QImage blocky = NearestUpscale(one, density);
            const QImage smooth = one.scaled(dense.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                      .convertToFormat(QImage::Format_RGB32);
            const int pixels = dense.width() * dense.height();
            // At least one pixel in 1000 differs visibly from either enlargement (the question frame, whose
            // only slants are the hexagon's, has the fewest: about two in 1000).
            EXPECT_GT(Differing(dense, blocky, 16), pixels / 1000);
            EXPECT_GT(Differing(dense, smooth, 16), pixels / 1000);
        }
    }
}

// What the painting copies at a density must be where it is at 1x, scaled: the looks differ inside the
// panels alone and the seams are dark; the ladders differ in their background alone, each prize inside its
// band.
TEST(DenserPictures, KeepTheRegionsAndBandsThePaintingCopiesAtTheirScale) {
    for (const int density : kDensities) {
        SCOPED_TRACE(testing::Message() << density << "x");
        const int d = density;
        const QImage plain = ui::CompiledPicture(ui::Picture::PanelsPlain, d);
        const QImage chosen = ui::CompiledPicture(ui::Picture::PanelsChosen, d);
        const QImage lit = ui::CompiledPicture(ui::Picture::PanelsLit, d);
        int inside = 0;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                const auto p = At(plain, x, y), c = At(chosen, x, y), l = At(lit, x, y);
                if (p == c && c == l)
                    continue;
                ASSERT_TRUE(p == g::Black && c == g::ChosenOrange && l == g::LitGreen) << x << "," << y;
                ASSERT_NE(y / d, g::UpperSeamRow);
                ASSERT_NE(y / d, g::LowerSeamRow);
                ++inside;
            }
        }
        EXPECT_GT(inside, 4 * 150 * 25 * d * d);
        for (const QImage* sheet : {&plain, &chosen, &lit}) {
            EXPECT_TRUE(AllOf(*sheet, 4 * d, g::UpperSeamRow * d, 224 * d - 1, (g::UpperSeamRow + 1) * d - 1,
                              g::Black));
            EXPECT_TRUE(
                AllOf(*sheet, 0, g::LowerSeamRow * d, 221 * d - 1, (g::LowerSeamRow + 1) * d - 1, g::Black));
        }

        const QImage plainLadder = ui::CompiledPicture(ui::Picture::LadderPlain, d);
        const QImage litLadder = ui::CompiledPicture(ui::Picture::LadderLit, d);
        for (int y = 0; y < plainLadder.height(); ++y) {
            for (int x = 0; x < plainLadder.width(); ++x) {
                const auto p = At(plainLadder, x, y), l = At(litLadder, x, y);
                const bool insideFrame = x >= 4 * d && x < 132 * d && y >= 4 * d && y < 387 * d;
                if (insideFrame && p == g::Black)
                    ASSERT_EQ(l, g::LitRed) << x << "," << y;
                else
                    ASSERT_EQ(l, p) << x << "," << y;
                if (insideFrame && p != g::Black) {
                    const int row = y / d;
                    const bool inBand =
                        std::any_of(g::LadderBand.begin(), g::LadderBand.end(),
                                    [&](const g::Rect& band) { return band.Contains(x / d, row); });
                    ASSERT_TRUE(inBand) << "prize pixel outside every band at " << x << "," << y;
                }
            }
        }
    }
}

} // namespace

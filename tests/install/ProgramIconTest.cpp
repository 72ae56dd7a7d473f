// SPDX-License-Identifier: GPL-3.0-or-later
// The icons the desktop shows for the game: at 32 x 32 the program's own picture; at 64, 128 and 256 the same
// picture drawn at that size by the art generator, not the 32 x 32 pixels enlarged.
#include "ImageCompare.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using namespace imagecompare;

QImage Installed(int size) {
    return QImage(QString::fromUtf8(KORVELAN_ICON_DIR) + QStringLiteral("/%1x%1/korvelan.png").arg(size))
        .convertToFormat(QImage::Format_RGB32);
}

// The drawing delivered for that size, as tools/artgen writes it.
QImage Drawn(int size) {
    const int density = size / 32;
    const QString suffix = density == 1 ? QString() : QStringLiteral("@%1x").arg(density);
    return QImage(QString::fromUtf8(KORVELAN_ASSETS_DIR) + QStringLiteral("/program_icon") + suffix +
                  QStringLiteral(".bmp"))
        .convertToFormat(QImage::Format_RGB32);
}

constexpr int kSizes[] = {32, 64, 128, 256};

TEST(ProgramIcon, EachInstalledSizeIsThePictureDrawnAtThatSize) {
    for (const int size : kSizes) {
        SCOPED_TRACE(testing::Message() << size << " x " << size);
        const QImage icon = Installed(size);
        const QImage drawn = Drawn(size);
        ASSERT_FALSE(icon.isNull());
        ASSERT_FALSE(drawn.isNull());
        ASSERT_EQ(icon.size(), QSize(size, size));
        ASSERT_EQ(drawn.size(), icon.size());
        EXPECT_EQ(Differing(icon, drawn, 0), 0);
    }
}

// Drawn at its size, a larger icon has strokes and letters finer than the 32 x 32 pixels enlarged: at least
// one pixel in 100 differs visibly from that enlargement. Scaled down to 32 x 32 it is the same drawing: its
// letters there are the font's hinted one-pixel strokes, which drawn finer fall differently on every pixel,
// so it is held to the bound the program's own denser sets are held to. The enlargement itself would pass
// the second check and fail the first; another picture fails the second.
TEST(ProgramIcon, LargerSizesAreDrawnAnewAndScaledDownMatchThe32PixelPicture) {
    const QImage small = Installed(32);
    ASSERT_EQ(small.size(), QSize(32, 32));
    for (const int size : kSizes) {
        if (size == 32)
            continue;
        SCOPED_TRACE(testing::Message() << size << " x " << size);
        const int factor = size / 32;
        const QImage icon = Installed(size);
        ASSERT_EQ(icon.size(), QSize(size, size));
        EXPECT_GT(Differing(icon, NearestUpscale(small, factor), 16), size * size / 100);
        EXPECT_LT(MeanDistance(Blur(AreaAverage(icon, factor)), Blur(small)), 30.0);
    }
    // The bound tells drawings apart: the icon upside down is far off.
    const QImage turned = Installed(64).mirrored(false, true);
    EXPECT_GT(MeanDistance(Blur(AreaAverage(turned, 2)), Blur(small)), 30.0);
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The icons the desktop shows for the game: at 32 x 32 the program's own picture; at 64, 128 and 256 the same
// picture drawn at that size by the art generator, not the 32 x 32 pixels enlarged.
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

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

int ChannelDistance(QRgb a, QRgb b) {
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The pixels whose largest channel difference exceeds `threshold`.
int Differing(const QImage& a, const QImage& b, int threshold) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += ChannelDistance(a.pixel(x, y), b.pixel(x, y)) > threshold;
    return count;
}

// The mean, over all pixels, of the largest channel difference, in 0..255.
double MeanDistance(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += ChannelDistance(a.pixel(x, y), b.pixel(x, y));
    return sum / (double(a.width()) * a.height());
}

QImage NearestUpscale(const QImage& image, int factor) {
    QImage out(image.width() * factor, image.height() * factor, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, image.pixel(x / factor, y / factor));
    return out;
}

// Each factor x factor block averaged into one pixel: the exact area average at a whole factor.
QImage AreaAverage(const QImage& image, int factor) {
    QImage out(image.width() / factor, image.height() / factor, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const QRgb c = image.pixel(x * factor + dx, y * factor + dy);
                    r += qRed(c), g += qGreen(c), b += qBlue(c);
                }
            const int n = factor * factor;
            out.setPixel(x, y, qRgb((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n));
        }
    }
    return out;
}

// Each pixel the mean of its 3 x 3 neighbourhood (edges repeated): what the eye takes in of strokes one pixel
// wide, so a stroke drawn on the finer grid and the 32 x 32 stroke compare alike.
QImage Blur(const QImage& image) {
    QImage out(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QRgb c = image.pixel(std::clamp(x + dx, 0, image.width() - 1),
                                               std::clamp(y + dy, 0, image.height() - 1));
                    r += qRed(c), g += qGreen(c), b += qBlue(c);
                }
            out.setPixel(x, y, qRgb((r + 4) / 9, (g + 4) / 9, (b + 4) / 9));
        }
    }
    return out;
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

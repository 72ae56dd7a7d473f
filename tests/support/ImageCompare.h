// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Comparing a picture drawn at a finer density with its 1x drawing: the finer one averaged down, both blurred
// as the eye takes them in, and their difference counted by the largest channel difference of each pixel.

#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace imagecompare {

inline int ChannelDistance(QRgb a, QRgb b) {
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The pixels whose largest channel difference exceeds `threshold`.
inline int Differing(const QImage& a, const QImage& b, int threshold) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += ChannelDistance(a.pixel(x, y), b.pixel(x, y)) > threshold;
    return count;
}

// The mean, over all pixels, of the largest channel difference, in 0..255.
inline double MeanDistance(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += ChannelDistance(a.pixel(x, y), b.pixel(x, y));
    return sum / (double(a.width()) * a.height());
}

// Each pixel made a factor x factor block: the 1x picture enlarged, as a drawing that was not redrawn looks.
inline QImage NearestUpscale(const QImage& image, int factor) {
    QImage out(image.width() * factor, image.height() * factor, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, image.pixel(x / factor, y / factor));
    return out;
}

// Each factor x factor block averaged into one pixel: the exact area average at a whole factor.
inline QImage AreaAverage(const QImage& image, int factor) {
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

// Each pixel the mean of its 3 x 3 neighbourhood (edges repeated): what the eye takes in of lines one pixel
// wide, so a line drawn on the finer grid and the 1x line compare alike.
inline QImage Blur(const QImage& image) {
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

} // namespace imagecompare

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/BoardGeometry.h"

#include <QImage>
#include <QString>
#include <cstdint>

namespace picturetest {

namespace g = ui::geometry;

// A delivered picture as the painter gets it: from the resources compiled into ui, as RGB32.
inline QImage Picture(const char* name) {
    return QImage(QStringLiteral(":/pictures/") + QString::fromLatin1(name))
        .convertToFormat(QImage::Format_RGB32);
}

inline std::uint32_t At(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xffffffu;
}

// True when every pixel of columns left..right and rows top..bottom (inclusive) has `colour`.
inline bool AllOf(const QImage& image, int left, int top, int right, int bottom, std::uint32_t colour) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (At(image, x, y) != colour)
                return false;
    return true;
}

inline bool RowsEqual(const QImage& a, int rowA, const QImage& b, int rowB) {
    for (int x = 0; x < a.width(); ++x)
        if (At(a, x, rowA) != At(b, x, rowB))
            return false;
    return true;
}

} // namespace picturetest

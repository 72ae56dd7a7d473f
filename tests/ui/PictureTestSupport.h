// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/BoardGeometry.h"
#include "ui/CompiledPictures.h"

#include <QImage>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace picturetest {

namespace g = ui::geometry;

// Each delivered picture's file beside the picture compiled into ui from it.
struct PictureFile {
    const char* name;
    ui::Picture picture;
};
inline constexpr PictureFile kPictureFiles[] = {
    {"frame.bmp", ui::Picture::QuestionFrame},        {"panels_plain.bmp", ui::Picture::PanelsPlain},
    {"panels_chosen.bmp", ui::Picture::PanelsChosen}, {"panels_lit.bmp", ui::Picture::PanelsLit},
    {"ladder_plain.bmp", ui::Picture::LadderPlain},   {"ladder_lit.bmp", ui::Picture::LadderLit},
    {"icon_5050.bmp", ui::Picture::Icon5050},         {"icon_phone.bmp", ui::Picture::IconPhone},
    {"icon_audience.bmp", ui::Picture::IconAudience}, {"host.bmp", ui::Picture::Host},
    {"program_icon.bmp", ui::Picture::ProgramIcon},
};

// A delivered picture as the painter gets it: compiled into ui, as RGB32.
inline QImage Picture(const char* name) {
    for (const PictureFile& file : kPictureFiles)
        if (std::strcmp(file.name, name) == 0)
            return ui::CompiledPicture(file.picture);
    throw std::invalid_argument(std::string("no such picture: ") + name);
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

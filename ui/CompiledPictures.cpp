// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CompiledPictures.h"

#include "ui/BoardGeometry.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ui {

namespace {

namespace g = geometry;

// NAME_width, NAME_height and NAME_pixels of each picture, made by picturepack at build time.
#include "ui/PicturePixels.inc"

struct Compiled {
    const std::uint32_t* pixels;
    int width;
    int height;
    bool whole;     // the array holds exactly width x height pixels
    g::Size layout; // the size the board lays the picture out at
};

template <std::size_t N>
constexpr Compiled Entry(const std::uint32_t (&pixels)[N], int width, int height, g::Size layout) {
    return {pixels, width, height, N == std::size_t(width) * std::size_t(height), layout};
}

// In the order of Picture.
constexpr std::array<Compiled, PictureCount> kPictures{{
    Entry(frame_pixels, frame_width, frame_height, g::QuestionFrameSize),
    Entry(panels_plain_pixels, panels_plain_width, panels_plain_height, g::AnswerSheetSize),
    Entry(panels_chosen_pixels, panels_chosen_width, panels_chosen_height, g::AnswerSheetSize),
    Entry(panels_lit_pixels, panels_lit_width, panels_lit_height, g::AnswerSheetSize),
    Entry(ladder_plain_pixels, ladder_plain_width, ladder_plain_height, g::LadderSize),
    Entry(ladder_lit_pixels, ladder_lit_width, ladder_lit_height, g::LadderSize),
    Entry(icon_5050_pixels, icon_5050_width, icon_5050_height, g::LifelineIconSize),
    Entry(icon_phone_pixels, icon_phone_width, icon_phone_height, g::LifelineIconSize),
    Entry(icon_audience_pixels, icon_audience_width, icon_audience_height, g::LifelineIconSize),
    Entry(host_pixels, host_width, host_height, g::HostPictureSize),
    Entry(program_icon_pixels, program_icon_width, program_icon_height, g::ProgramIconSize),
}};

constexpr bool AllWholeAndOfTheirLayoutSize() {
    for (const Compiled& picture : kPictures) {
        if (!picture.whole || picture.width != picture.layout.width ||
            picture.height != picture.layout.height)
            return false;
    }
    return true;
}
static_assert(AllWholeAndOfTheirLayoutSize(),
              "a delivered picture is not of the size the board lays it out at");

} // namespace

QImage CompiledPicture(Picture picture) {
    const Compiled& compiled = kPictures[std::size_t(picture)];
    // The const constructor: the image reads the array in place and never writes to it.
    return QImage(reinterpret_cast<const uchar*>(compiled.pixels), compiled.width, compiled.height,
                  qsizetype(compiled.width) * 4, QImage::Format_RGB32);
}

} // namespace ui

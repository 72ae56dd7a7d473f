// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CompiledPictures.h"

#include "ui/BoardGeometry.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ui {

namespace {

namespace g = geometry;

// NAME_width, NAME_height and NAME_bytes of each picture (NAME_2x_..., NAME_3x_... for the denser sets), made
// by picturepack at build time. The bytes are string literals far longer than the 65536 characters the
// standard asks every compiler to take; GCC and clang take them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverlength-strings"
#include "ui/PicturePixels.inc"
#pragma GCC diagnostic pop

struct Compiled {
    const char* bytes;
    int width;
    int height;
    bool whole;     // the array holds exactly width x height pixels
    g::Size layout; // the size the board lays the picture out at
};

template <std::size_t N>
constexpr Compiled Entry(const char (&bytes)[N], int width, int height, g::Size layout) {
    // N counts the literal's terminating zero.
    return {bytes, width, height, N == std::size_t(width) * std::size_t(height) * 4 + 1, layout};
}

#define KORVELAN_PICTURE_SET(suffix)                                                                         \
    std::array<Compiled, PictureCount> {                                                                     \
        {                                                                                                    \
            Entry(frame##suffix##bytes, frame##suffix##width, frame##suffix##height, g::QuestionFrameSize),  \
                Entry(panels_plain##suffix##bytes, panels_plain##suffix##width,                              \
                      panels_plain##suffix##height, g::AnswerSheetSize),                                     \
                Entry(panels_chosen##suffix##bytes, panels_chosen##suffix##width,                            \
                      panels_chosen##suffix##height, g::AnswerSheetSize),                                    \
                Entry(panels_lit##suffix##bytes, panels_lit##suffix##width, panels_lit##suffix##height,      \
                      g::AnswerSheetSize),                                                                   \
                Entry(ladder_plain##suffix##bytes, ladder_plain##suffix##width,                              \
                      ladder_plain##suffix##height, g::LadderSize),                                          \
                Entry(ladder_lit##suffix##bytes, ladder_lit##suffix##width, ladder_lit##suffix##height,      \
                      g::LadderSize),                                                                        \
                Entry(icon_5050##suffix##bytes, icon_5050##suffix##width, icon_5050##suffix##height,         \
                      g::LifelineIconSize),                                                                  \
                Entry(icon_phone##suffix##bytes, icon_phone##suffix##width, icon_phone##suffix##height,      \
                      g::LifelineIconSize),                                                                  \
                Entry(icon_audience##suffix##bytes, icon_audience##suffix##width,                            \
                      icon_audience##suffix##height, g::LifelineIconSize),                                   \
                Entry(host##suffix##bytes, host##suffix##width, host##suffix##height, g::HostPictureSize),   \
                Entry(program_icon##suffix##bytes, program_icon##suffix##width,                              \
                      program_icon##suffix##height, g::ProgramIconSize),                                     \
        }                                                                                                    \
    }

// kSets[density - 1], each in the order of Picture.
constexpr std::array<std::array<Compiled, PictureCount>, MaxPictureDensity> kSets{{
    KORVELAN_PICTURE_SET(_),
    KORVELAN_PICTURE_SET(_2x_),
    KORVELAN_PICTURE_SET(_3x_),
}};
#undef KORVELAN_PICTURE_SET

constexpr bool AllWholeAndOfTheirLayoutSizeTimesTheirDensity() {
    for (std::size_t set = 0; set < kSets.size(); ++set) {
        const int density = int(set) + 1;
        for (const Compiled& picture : kSets[set]) {
            if (!picture.whole || picture.width != picture.layout.width * density ||
                picture.height != picture.layout.height * density)
                return false;
        }
    }
    return true;
}
static_assert(AllWholeAndOfTheirLayoutSizeTimesTheirDensity(),
              "a delivered picture is not of the size the board lays it out at, times its set's density");

} // namespace

QImage CompiledPicture(Picture picture, int density) {
    if (density < 1 || density > MaxPictureDensity)
        return {};
    const Compiled& compiled = kSets[std::size_t(density - 1)][std::size_t(picture)];
    // The const constructor: the image reads the array in place and never writes to it.
    QImage image(reinterpret_cast<const uchar*>(compiled.bytes), compiled.width, compiled.height,
                 qsizetype(compiled.width) * 4, QImage::Format_RGB32);
    image.setDevicePixelRatio(density);
    return image;
}

} // namespace ui

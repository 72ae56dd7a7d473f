// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include <cstdint>

namespace ui {

// The pictures delivered with the program (assets/*.bmp), compiled into it in the form the screen uses.
enum class Picture : std::uint8_t {
    QuestionFrame, // frame.bmp
    PanelsPlain,   // panels_plain.bmp, panels_chosen.bmp, panels_lit.bmp: the answer sheets
    PanelsChosen,
    PanelsLit,
    LadderPlain, // ladder_plain.bmp, ladder_lit.bmp
    LadderLit,
    Icon5050, // icon_5050.bmp, icon_phone.bmp, icon_audience.bmp: the clean lifeline icons
    IconPhone,
    IconAudience,
    Host,        // host.bmp
    ProgramIcon, // program_icon.bmp
};
inline constexpr int PictureCount = 11;

// Every picture is compiled in three times, drawn for screens of 1, 2 and 3 device pixels per layout pixel
// (NAME.bmp, NAME@2x.bmp, NAME@3x.bmp).
inline constexpr int MaxPictureDensity = 3;

// The picture of the set for `density` (1..MaxPictureDensity) as a read-only Format_RGB32 image over the
// pixels compiled into the program, `density` times the layout size each way, with that device pixel ratio:
// nothing is decoded, converted or copied, now or later, as long as nobody draws on it (which would copy it
// first). They are the pixels that decoding the file with Qt and converting it to Format_RGB32 gives; the
// build converts them so, and fails when a picture is missing or not of its set's size. Any other density
// gives a null image.
QImage CompiledPicture(Picture picture, int density = 1);

} // namespace ui

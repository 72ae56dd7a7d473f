// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/Lifeline.h"

#include <QImage>
#include <string>

// Drawing of the board's pictures. Every function returns a picture of the exact size the board requires
// times `density` (device pixels per layout pixel: 1, 2 or 3), in Format_RGB32; none depends on anything but
// its arguments, so two runs give identical pixels. Positions and line widths are the layout's; each picture
// is drawn anew at its density, sampled on the finer grid, so a denser picture has detail, not bigger pixels.
namespace artgen {

enum class Sheet { Plain, Chosen, Lit };

QImage DrawQuestionFrame(int density);
QImage DrawAnswerSheet(Sheet sheet, int density);
// lit: the red-backed ladder the lit bands are cut from; otherwise the black one.
QImage DrawLadder(bool lit, int density);
QImage DrawLifelineIcon(game::Lifeline lifeline, int density);
// Any density from 1 up: the desktop's icon theme takes it at 4x and 8x too.
QImage DrawProgramIcon(int density);
QImage DrawHost(int density);

// Requires: `rgb` uses at most `maxColours` distinct colours (<= 256); throws std::runtime_error otherwise.
// Guarantees: an Indexed8 copy with the same pixels; its palette holds the colours used in ascending order of
// their RGB value (so the file bytes do not depend on drawing order), padded with black to `maxColours`
// entries.
QImage ToIndexed(const QImage& rgb, int maxColours);

// Requires: `mask` is Grayscale8 of the size of `target`, `levels` >= 2. Guarantees: where the mask covers a
// pixel, the pixel becomes `colour` laid over it with the coverage rounded to one of `levels` steps, so an
// antialiased drawing adds at most `levels - 1` colours per background colour it touches.
void PaintCoverage(QImage& target, const QImage& mask, QRgb colour, int levels);

} // namespace artgen

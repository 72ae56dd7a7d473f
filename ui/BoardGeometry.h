// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Where the board's pictures are cut and pasted. The picture files and the painting code must agree on these
// numbers, so both the art generator and BoardPainter read them from here.
namespace ui::geometry {

// (left, top, right, bottom), right and bottom exclusive.
struct Rect {
    int left;
    int top;
    int right;
    int bottom;
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct Size {
    int width;
    int height;
};

inline constexpr Size QuestionFrameSize{445, 70};
inline constexpr Size AnswerSheetSize{224, 142};
inline constexpr Size LadderSize{137, 390};
inline constexpr Size LifelineIconSize{60, 62};
inline constexpr Size HostPictureSize{240, 207};
inline constexpr Size ProgramIconSize{32, 32};

// Answer n (1..4) is cut from AnswerSource[n-1] of the sheet and lands at (0, 0) of its own display, which is
// exactly that size.
inline constexpr std::array<Rect, 4> AnswerSource{{
    {0, 0, 221, 35},
    {0, 71, 224, 106},
    {0, 34, 221, 70},
    {0, 105, 224, 141},
}};

// The first row below the inside of each answer panel's outline, in its display's own coordinates: the
// answer's letter and text stay above it.
inline constexpr std::array<int, 4> AnswerInsideBottom{31, 31, 32, 32};

// The rows shared by two stacked answer regions; they hold the dark seam between two panels.
inline constexpr int UpperSeamRow = 34;
inline constexpr int LowerSeamRow = 105;

// Ladder band of level n (1..15) is LadderBand[n-1]: the prize's 22 rows and one row above them.
inline constexpr std::array<Rect, 15> LadderBand{{
    {0, 351, 137, 374},
    {0, 327, 137, 350},
    {0, 303, 137, 326},
    {0, 278, 137, 301},
    {0, 254, 137, 277},
    {0, 230, 137, 253},
    {0, 206, 137, 229},
    {0, 182, 137, 205},
    {0, 158, 137, 181},
    {0, 134, 137, 157},
    {0, 109, 137, 132},
    {0, 85, 137, 108},
    {0, 61, 137, 84},
    {0, 37, 137, 60},
    {0, 13, 137, 36},
}};

// Each prize's last pixel column.
inline constexpr int LadderPrizeRightColumn = 114;

// Levels whose prize is guaranteed or the top one are shown in yellow.
constexpr bool IsMilestoneLevel(int level) {
    return level == 5 || level == 10 || level == 15;
}

// The two strokes that cross out a used lifeline, in the icon's own coordinates.
struct Line {
    int x1;
    int y1;
    int x2;
    int y2;
};
inline constexpr std::array<Line, 2> CrossLines{{{4, 4, 56, 58}, {4, 58, 56, 4}}};
inline constexpr int CrossPenWidth = 2;

// The texts on the board, which the board window lays out and the question tool measures questions against.
// The question box at (left, top) of the window, its character height and line pitch in pixels.
inline constexpr Rect QuestionBox{47, 267, 47 + 361, 267 + 37};
inline constexpr int QuestionPixelSize = 16;
inline constexpr int QuestionLinePitch = 18;
// Two lines of the question fit the box.
inline constexpr int QuestionMaxLines = 2;
// The answers' character height, and the widest answer that keeps clear of its panel's right edge.
inline constexpr int AnswerPixelSize = 13;
inline constexpr int AnswerMaxWidth = 150;
// The answer letters (ა. ბ. გ. დ.), bold.
inline constexpr int LetterPixelSize = 16;
// What the board lays out of a question or an answer at most, in bytes: far more than its lines hold, and a
// bound on the time a hand-made file's absurdly long field can take to lay out. The texts stay whole.
inline constexpr std::size_t MaxLaidOutBytes = 500;

// Width of every bright green frame and outline line.
inline constexpr int LineWidth = 3;

// Colours as 0xRRGGBB.
inline constexpr std::uint32_t Black = 0x000000;
inline constexpr std::uint32_t BrightGreen = 0x00ff00;
inline constexpr std::uint32_t ChosenOrange = 0xf7854a;
inline constexpr std::uint32_t LitGreen = 0x008000;
inline constexpr std::uint32_t LitRed = 0xff0000;
inline constexpr std::uint32_t PrizeYellow = 0xffff00;
inline constexpr std::uint32_t PrizeBlue = 0x0000ff;
inline constexpr std::uint32_t CrossRed = 0xff0000;

} // namespace ui::geometry

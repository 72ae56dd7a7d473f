// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/BoardGeometry.h"

#include <memory>
#include <string>

namespace quiztool {

// The board's room for texts, measured with the fonts the game shows them in.
inline constexpr int QuestionBoxWidth = ui::geometry::QuestionBox.Width();
using ui::geometry::AnswerMaxWidth;
using ui::geometry::AnswerPixelSize;
using ui::geometry::QuestionMaxLines;
using ui::geometry::QuestionPixelSize;

// Measures texts as the main window lays them out: the question centred and word-wrapped in the question box,
// an answer on one line of its label, both in "Geo_Times". Constructing one starts a QGuiApplication for the
// rest of the process when none runs (on the offscreen platform unless QT_QPA_PLATFORM says otherwise) and,
// unless a real "Geo_Times" is installed, makes that family resolve to the Georgian serif the game
// substitutes for it.
class BoardFit {
  public:
    BoardFit();
    ~BoardFit();
    BoardFit(const BoardFit&) = delete;
    BoardFit& operator=(const BoardFit&) = delete;

    // Lines the UTF-8 question wraps into in the question box.
    int QuestionLines(const std::string& utf8) const;
    // Width in pixels of the UTF-8 answer on one line.
    int AnswerWidth(const std::string& utf8) const;
    // Height in pixels of one line of the question font (for the report of what fits the box's 37 pixels).
    int QuestionLineSpacing() const;
    // The family the question font actually resolved to.
    std::string ResolvedFamily() const;
    // True when that is a font the game is shown in where it is installed as packaged: a real "Geo_Times", or
    // the first Georgian serif it substitutes (the package depends on it). Otherwise the widths are another
    // font's, such as the last resort DejaVu Serif of a build machine without the Georgian fonts.
    bool MeasuresInTheGamesFont() const;
    // The family of that Georgian serif.
    std::string TheGamesFont() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace quiztool

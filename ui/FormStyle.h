// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>

#include <string>
#include <vector>

class QLineEdit;
class QRect;
class QTextEdit;
class QWidget;

namespace ui {

// The Georgian font of every text of the game at a character height in pixels.
QFont GeoFont(int pixels, bool bold = false);

class LineLabel;

// A label of a small window standing in its room (place and size) and painting its background in the
// window's colour, with its GEORGIAN-PS text fitted inside at `pixels` or smaller (LineLabel).
LineLabel* MakeLabel(QWidget* parent, const QRect& room, const std::string& georgianPs, int pixels,
                     const QColor& colour, bool bold = false);

// A disabled, borderless rich text box with a black background and centred lines: shows text the player can
// neither select, edit nor scroll.
QTextEdit* MakeTextBox(QWidget* parent, int x, int y, int w, int h, int pixels, const QColor& colour);

// Sets the whole text of a box made by MakeTextBox, keeping its lines centred, from GEORGIAN-PS bytes; each
// "\r" or "\n" starts a new line. linePitch > 0 sets the distance of the lines in pixels: the Georgian
// serif's own line height is far taller than the old font's, and the boxes are sized for that one.
void SetBoxText(QTextEdit* box, const std::string& georgianPs, int linePitch = 0);
// The same with the text as it is shown.
void SetBoxText(QTextEdit* box, QString shown, int linePitch = 0);

// The smallest distance of baselines at which rows of these texts, one under the other in this order, keep
// one blank pixel row between the lowest stroke of each and the highest of the next, as the font draws the
// glyphs they use.
int RowPitch(const QFont& font, const std::vector<QString>& rows);

// Every character a GEORGIAN-PS text can show (bytes 32 to 255): rows of unknown texts, a row of it each,
// never touch at its RowPitch.
QString EveryShownCharacter();

// Gives an edit box the Georgian font at `pixels`, or smaller where the letters' ascenders and descenders
// (Georgian and Latin, and the digits) would not fit the text area as the box centres its line in it.
void FitEditFont(QLineEdit* edit, int pixels);

// Makes w a fixed-size tool window (narrow caption, close button only) with the given client size and colour.
void MakeToolWindow(QWidget* w, const QString& caption, int width, int height, const QColor& background);

// Centres a window on the desktop (the board, when it is first shown).
void CentreOnDesktop(QWidget* w);

// Where the layout puts a small window, as it stood on the screen the layout was made for (800 x 600, the
// board centred on it): the top-left corner of the window's frame at a point of that screen, or the window
// centred on that screen, which is centred on the board.
struct LayoutPlace {
    bool centred = true;
    QPoint corner;
};
// Moves w to where the layout puts it relative to the board as the board now stands, kept on the board's
// screen.
void PlaceByBoard(QWidget* w, const QWidget* board, const LayoutPlace& place);

// What a label or box shows of GEORGIAN-PS bytes, as "\x.." escapes stay readable in the sources.
QString Shown(const std::string& georgianPs);

} // namespace ui

namespace ui {

// GEORGIAN-PS bytes of a UTF-8 literal: lets the sources spell the game's Georgian texts readably while
// memory, files and codes keep the 8-bit bytes.
std::string Ps(const char* utf8);

} // namespace ui

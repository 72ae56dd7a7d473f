// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QSize>
#include <QString>

#include <initializer_list>
#include <optional>
#include <vector>

class QPainter;

namespace ui {

// How one line of text sits in a room of width × height pixels so that its ink stays inside: drawn in `font`
// with its origin `left` pixels right of the room's left edge and its baseline `baseline` pixels below the
// room's top; `shown` is the text, cut at its end with an ellipsis when even the smallest size is too wide;
// `width` the columns it takes from the room's left edge, ink and advance alike.
struct LineFit {
    QFont font;
    int left = 0;
    int baseline = 0;
    int width = 0;
    QString shown;
};

// Every Georgian letter the game can show: their tallest and deepest strokes bound any Georgian text.
QString GeorgianLetters();

// The metrics of `font` as the layout's own screen draws it, lightly hinted. On a scaled screen Qt draws
// without hinting, and the unhinted strokes, rounded out to whole layout pixels, reach a row further above
// and below the line: placing by those would move the lines off the places they have at the layout's
// density, where the rows of a box are counted.
QFontMetrics LayoutMetrics(const QFont& font);

// Where the ink of a line of `text` lies around its origin on the baseline: its own left and right columns,
// and rows from the highest to the lowest stroke of the text and of the Georgian letters together, so that
// lines of one kind stand on one baseline whatever letters they hold.
QRect LineInk(const QFontMetrics& metrics, const QString& text);

// The largest character height from `pixels` down to `minPixels` at which the ink of `text` fits the room,
// measured in the Georgian font actually in use. Without a baseline, the text's LineInk must fit and lies
// centred in the room's height; on a given baseline (rows below the room's top), the text's own strokes must
// fit above and below it. Too wide even at minPixels: the text is cut short behind an ellipsis.
LineFit FitLine(const QString& text, QSize room, int pixels, int minPixels, bool bold,
                std::optional<int> baseline = std::nullopt);

// A one-line text label of a window whose letters stay inside their room: the font shrinks to fit (down to a
// floor, then the text is cut short) and the baseline is chosen so that ascenders and descenders both fit,
// which the Georgian serif's own line box does not ensure. text() keeps the whole text.
class LineLabel : public QLabel {
  public:
    // Below this height a text is cut short instead of shrunk further: smaller letters cannot be read.
    static constexpr int SmallestPixels = 10;

    // The room is where the label stands (its place and size). The text is shown at `pixels`, or smaller down
    // to minPixels. followText: the label is as wide as its text, up to the room's width, like a label sized
    // to its text (the answers, whose text is also what is clicked).
    LineLabel(QWidget* parent, const QRect& room, int pixels, bool bold, int minPixels = SmallestPixels,
              bool followText = false);

    // Shows a new text, fitted anew.
    void SetLine(const QString& text);
    // Puts the text on the baseline of `line`, the label whose line it continues (an answer's letter and its
    // text, the friend's letter after the sentence), as the two stood on one baseline in the layout; fitted
    // anew whenever `line` is.
    void StandOn(LineLabel* line);
    // Makes every label of the group use the smallest of their fitted sizes, so that texts shown together
    // (one sentence on two labels, the four answer letters) are in one size.
    static void OneSize(std::initializer_list<LineLabel*> labels);

    const LineFit& Fit() const { return fit_; }
    // Draws the fitted text as the label paints it, with the label's top-left corner at origin and nothing
    // clipped: a test sees there what the label's edges would cut off.
    void PaintText(QPainter& painter, QPoint origin) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void Refit();

    QRect room_;
    int pixels_;
    int minPixels_;
    bool bold_;
    bool followText_;
    QPointer<LineLabel> line_;                  // the label whose baseline this one stands on
    std::vector<QPointer<LineLabel>> standing_; // the labels standing on this one's baseline
    LineFit fit_;
};

} // namespace ui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/Board.h"
#include "ui/BoardGeometry.h"

#include <QImage>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace ui {

// The board's display pictures: the four answer panels, the ladder and the three lifeline icons.
enum class Display : std::uint8_t {
    Panel1,
    Panel2,
    Panel3,
    Panel4,
    Ladder,
    FiftyFiftyIcon,
    PhoneIcon,
    AudienceIcon
};
inline constexpr int DisplayCount = 8;

// Owns the board's display bitmaps and paints them from the source pictures compiled into this library
// (CompiledPictures.h), which it reads in place. It knows rectangles, not rules: which look or level to show
// is the caller's business.
//
// Every display exists, at exactly its board size, from construction on; its content is undefined (black)
// until first painted. Copies are plain pixel copies (no scaling, no blending), so a display shows its
// source's pixels exactly.
//
// Sizes and rectangles are the layout's; the pixels are the screen's. At a device pixel ratio of 2 or 3
// every picture and display holds twice or three times as many pixels each way, drawn for that density, and
// carries the ratio (QImage::devicePixelRatio), so it is shown at its layout size.
class BoardPainter {
  public:
    // Takes the compiled-in source pictures for a screen of `ratio` (as SetDeviceRatio does) and makes the
    // displays at that ratio; at a whole ratio it decodes and copies no picture. Made at the ratio of the
    // screen the board is shown on, the painter need not make its displays twice before the first frame.
    explicit BoardPainter(qreal ratio = 1);

    // answer 1..4: copies the answer's region of the look's sheet onto its panel display. Any other answer
    // paints nothing.
    void PaintAnswerPanel(int answer, game::PanelLook look);

    // Copies the plain ladder onto the ladder display, then for level 1..15 that level's band of the lit
    // ladder. Allocates nothing, so it can run on every repaint tick. Returns whether the display now looks
    // different from before the call (false when the same band, or none, was already showing), so a window
    // repaints only when needed.
    bool ShowLadder(unsigned level);

    // ShowLadder with no band lit; the same return.
    bool ClearLadder();

    // Draws the red 2-pixel cross over the icon's display; drawing it twice looks the same as once, so a
    // cross already there is not drawn again. Returns whether the display changed (the repaint tick asks
    // every 100 ms).
    bool CrossOutLifeline(game::Lifeline lifeline);

    // Copies the three clean icons onto their displays, removing any cross.
    void RestoreLifelineIcons();

    // The display's current bitmap (Format_RGB32). Read it by reference: a QImage copy kept alive shares the
    // pixels, and the next paint would then have to detach (allocate) them.
    const QImage& Image(Display display) const { return displays_[std::size_t(display)]; }
    // Requires: answer 1..4.
    const QImage& AnswerPanel(int answer) const { return displays_[std::size_t(answer - 1)]; }
    const QImage& Ladder() const { return Image(Display::Ladder); }
    const QImage& LifelineIcon(game::Lifeline lifeline) const { return Image(IconDisplay(lifeline)); }
    static constexpr Display IconDisplay(game::Lifeline lifeline) {
        return Display(std::size_t(Display::FiftyFiftyIcon) + game::Index(lifeline));
    }

    // Called with the display after each operation that drew on it, so a window can repaint it. Replaces any
    // earlier handler; an empty function removes it.
    void SetChangedHandler(std::function<void(Display)> handler) { changed_ = std::move(handler); }

    // Takes the pictures for a screen of `ratio` device pixels per layout pixel: the compiled set of that
    // density as it is, or for a fractional ratio the next set up scaled down smoothly, once per ratio (kept
    // for a return to it). Below 1 counts as 1, above the densest set as that set. The displays are made
    // anew at the ratio and show again what they showed (the looks, the lit band, the crosses). Returns
    // whether the ratio changed; the caller then repaints every picture control.
    bool SetDeviceRatio(qreal ratio);
    qreal DeviceRatio() const { return ratio_; }

    // The pictures shown as they are, and the program's icon (Format_RGB32); they change only with the
    // device ratio.
    const QImage& QuestionFrame() const { return questionFrame_; }
    const QImage& HostPicture() const { return host_; }
    const QImage& ProgramIcon() const { return programIcon_; }

  private:
    void Changed(Display display) const;
    // `r` in the pixels of the current ratio.
    geometry::Rect Device(const geometry::Rect& r) const;
    void MakeDisplays();

    struct Sources {
        qreal ratio;
        QImage questionFrame, host;
        std::array<QImage, 3> sheets;
        QImage plainLadder, litLadder;
        std::array<QImage, game::LifelineCount> cleanIcons;
    };
    static Sources Load(qreal ratio);
    // The ratio whose pictures `ratio` takes: 1 up to MaxPictureDensity, whole within 0.01 of a whole one.
    static qreal Normalised(qreal ratio);
    // The pictures for a normalised ratio: a set as it is, or one scaled for a fractional ratio, kept.
    Sources SourcesFor(qreal ratio);
    void Take(const Sources& sources);

    qreal ratio_ = 1;
    std::vector<Sources> scaled_; // the sets made for fractional ratios

    QImage questionFrame_;
    QImage host_;
    QImage programIcon_;
    std::array<QImage, 3> sheets_;
    QImage plainLadder_;
    QImage litLadder_;
    std::array<QImage, game::LifelineCount> cleanIcons_;
    std::array<QImage, DisplayCount> displays_;
    std::function<void(Display)> changed_;
    std::array<bool, game::LifelineCount> crossed_{}; // the icon displays that show their cross
    std::array<int, 4> looks_{-1, -1, -1, -1};        // each panel's look, -1 not painted yet
    bool iconsPainted_ = false;
    int shownBand_ = -1; // the level whose band the ladder display shows, 0 none, -1 not painted yet
};

} // namespace ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BoardPainter.h"

#include "ui/BoardGeometry.h"
#include "ui/CompiledPictures.h"

#include <QPainter>
#include <cstring>

namespace ui {

namespace g = geometry;

namespace {

QImage NewDisplay(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// Copies `from` of `source` to (x, y) of `target`, row by row. Both are Format_RGB32 and the rectangle lies
// inside both (the tables guarantee it). scanLine() on the unshared target does not detach, so nothing is
// allocated.
void CopyRect(QImage& target, int x, int y, const QImage& source, const g::Rect& from) {
    const std::size_t rowBytes = std::size_t(from.Width()) * 4;
    if (x == 0 && from.left == 0 && from.Width() == target.width() && from.Width() == source.width() &&
        target.bytesPerLine() == source.bytesPerLine()) {
        // Whole rows of equal pictures are contiguous: one copy.
        std::memcpy(target.scanLine(y), source.constScanLine(from.top),
                    rowBytes * std::size_t(from.Height()));
        return;
    }
    for (int row = 0; row < from.Height(); ++row)
        std::memcpy(target.scanLine(y + row) + std::size_t(x) * 4,
                    source.constScanLine(from.top + row) + std::size_t(from.left) * 4, rowBytes);
}

constexpr std::array<Display, game::LifelineCount> IconDisplays{Display::FiftyFiftyIcon, Display::PhoneIcon,
                                                                Display::AudienceIcon};
static_assert(BoardPainter::IconDisplay(game::Lifeline::Phone) == Display::PhoneIcon &&
              BoardPainter::IconDisplay(game::Lifeline::Audience) == Display::AudienceIcon);

} // namespace

BoardPainter::BoardPainter()
    : questionFrame_(CompiledPicture(Picture::QuestionFrame)), host_(CompiledPicture(Picture::Host)),
      programIcon_(CompiledPicture(Picture::ProgramIcon)), sheets_{CompiledPicture(Picture::PanelsPlain),
                                                                   CompiledPicture(Picture::PanelsChosen),
                                                                   CompiledPicture(Picture::PanelsLit)},
      plainLadder_(CompiledPicture(Picture::LadderPlain)),
      litLadder_(CompiledPicture(Picture::LadderLit)), cleanIcons_{CompiledPicture(Picture::Icon5050),
                                                                   CompiledPicture(Picture::IconPhone),
                                                                   CompiledPicture(Picture::IconAudience)} {
    for (int answer = 0; answer < 4; ++answer)
        displays_[std::size_t(answer)] = NewDisplay(g::AnswerSource[std::size_t(answer)].Width(),
                                                    g::AnswerSource[std::size_t(answer)].Height());
    displays_[std::size_t(Display::Ladder)] = NewDisplay(g::LadderSize.width, g::LadderSize.height);
    for (Display icon : IconDisplays)
        displays_[std::size_t(icon)] = NewDisplay(g::LifelineIconSize.width, g::LifelineIconSize.height);
}

void BoardPainter::PaintAnswerPanel(int answer, game::PanelLook look) {
    const auto sheet = std::size_t(look);
    if (answer < 1 || answer > 4 || sheet >= sheets_.size())
        return;
    const g::Rect& from = g::AnswerSource[std::size_t(answer - 1)];
    CopyRect(displays_[std::size_t(answer - 1)], 0, 0, sheets_[sheet], from);
    Changed(Display(answer - 1));
}

bool BoardPainter::ShowLadder(unsigned level) {
    QImage& ladder = displays_[std::size_t(Display::Ladder)];
    CopyRect(ladder, 0, 0, plainLadder_, {0, 0, g::LadderSize.width, g::LadderSize.height});
    const int band = level >= 1 && level <= 15 ? int(level) : 0;
    if (band != 0) {
        const g::Rect& rect = g::LadderBand[std::size_t(band - 1)];
        CopyRect(ladder, rect.left, rect.top, litLadder_, rect);
    }
    const bool changed = band != shownBand_;
    shownBand_ = band;
    if (changed)
        Changed(Display::Ladder);
    return changed;
}

bool BoardPainter::ClearLadder() {
    return ShowLadder(0);
}

bool BoardPainter::CrossOutLifeline(game::Lifeline lifeline) {
    bool& crossed = crossed_[game::Index(lifeline)];
    if (crossed) {
        return false;
    }
    crossed = true;
    const Display display = IconDisplay(lifeline);
    QImage& image = displays_[std::size_t(display)];
    {
        QPainter painter(&image);
        // Flat ends keep the strokes' last pixels on the end points, inside the icon's frame.
        painter.setPen(QPen(QColor(QRgb{g::CrossRed}), g::CrossPenWidth, Qt::SolidLine, Qt::FlatCap));
        for (const g::Line& line : g::CrossLines)
            painter.drawLine(line.x1, line.y1, line.x2, line.y2);
    }
    Changed(display);
    return true;
}

void BoardPainter::RestoreLifelineIcons() {
    crossed_ = {};
    for (std::size_t i = 0; i < IconDisplays.size(); ++i) {
        CopyRect(displays_[std::size_t(IconDisplays[i])], 0, 0, cleanIcons_[i],
                 {0, 0, g::LifelineIconSize.width, g::LifelineIconSize.height});
        Changed(IconDisplays[i]);
    }
}

void BoardPainter::Changed(Display display) const {
    if (changed_)
        changed_(display);
}

} // namespace ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BoardPainter.h"

#include "ui/BoardGeometry.h"
#include "ui/CompiledPictures.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace ui {

namespace g = geometry;

namespace {

QImage NewDisplay(int width, int height, qreal ratio) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    image.setDevicePixelRatio(ratio);
    return image;
}

int DevicePixels(int layout, qreal ratio) {
    return int(std::lround(layout * ratio));
}

// The set of the whole density at or above `ratio`, scaled down smoothly (an area average) to the ratio.
QImage Prepared(Picture picture, qreal ratio) {
    const int density = int(std::ceil(ratio));
    const QImage set = CompiledPicture(picture, density);
    if (ratio == density)
        return set;
    const QSizeF layout = set.deviceIndependentSize();
    QImage image =
        set.scaled(DevicePixels(int(layout.width()), ratio), DevicePixels(int(layout.height()), ratio),
                   Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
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

BoardPainter::BoardPainter(qreal ratio) : programIcon_(CompiledPicture(Picture::ProgramIcon)) {
    Take(SourcesFor(Normalised(ratio)));
    MakeDisplays();
}

qreal BoardPainter::Normalised(qreal ratio) {
    ratio = std::clamp(ratio, 1.0, qreal(MaxPictureDensity));
    // A ratio a hair off a whole one (as a screen's reported scale can be) takes that set as it is.
    if (std::abs(ratio - std::round(ratio)) < 0.01)
        ratio = std::round(ratio);
    return ratio;
}

BoardPainter::Sources BoardPainter::SourcesFor(qreal ratio) {
    if (ratio == std::round(ratio))
        return Load(ratio);
    auto kept = std::find_if(scaled_.begin(), scaled_.end(),
                             [ratio](const Sources& sources) { return sources.ratio == ratio; });
    if (kept == scaled_.end()) {
        scaled_.push_back(Load(ratio));
        kept = scaled_.end() - 1;
    }
    return *kept;
}

BoardPainter::Sources BoardPainter::Load(qreal ratio) {
    return {ratio,
            Prepared(Picture::QuestionFrame, ratio),
            Prepared(Picture::Host, ratio),
            {Prepared(Picture::PanelsPlain, ratio), Prepared(Picture::PanelsChosen, ratio),
             Prepared(Picture::PanelsLit, ratio)},
            Prepared(Picture::LadderPlain, ratio),
            Prepared(Picture::LadderLit, ratio),
            {Prepared(Picture::Icon5050, ratio), Prepared(Picture::IconPhone, ratio),
             Prepared(Picture::IconAudience, ratio)}};
}

void BoardPainter::Take(const Sources& sources) {
    ratio_ = sources.ratio;
    questionFrame_ = sources.questionFrame;
    host_ = sources.host;
    sheets_ = sources.sheets;
    plainLadder_ = sources.plainLadder;
    litLadder_ = sources.litLadder;
    cleanIcons_ = sources.cleanIcons;
}

g::Rect BoardPainter::Device(const g::Rect& r) const {
    return {DevicePixels(r.left, ratio_), DevicePixels(r.top, ratio_), DevicePixels(r.right, ratio_),
            DevicePixels(r.bottom, ratio_)};
}

void BoardPainter::MakeDisplays() {
    for (std::size_t answer = 0; answer < 4; ++answer) {
        const g::Rect r = Device(g::AnswerSource[answer]);
        displays_[answer] = NewDisplay(r.Width(), r.Height(), ratio_);
    }
    const g::Rect ladder = Device({0, 0, g::LadderSize.width, g::LadderSize.height});
    displays_[std::size_t(Display::Ladder)] = NewDisplay(ladder.Width(), ladder.Height(), ratio_);
    const g::Rect icon = Device({0, 0, g::LifelineIconSize.width, g::LifelineIconSize.height});
    for (Display d : IconDisplays)
        displays_[std::size_t(d)] = NewDisplay(icon.Width(), icon.Height(), ratio_);
}

bool BoardPainter::SetDeviceRatio(qreal ratio) {
    ratio = Normalised(ratio);
    if (ratio == ratio_)
        return false;
    Take(SourcesFor(ratio));
    MakeDisplays();
    // What the displays showed, drawn again at the new density.
    for (int answer = 1; answer <= 4; ++answer)
        if (const int look = looks_[std::size_t(answer - 1)]; look >= 0)
            PaintAnswerPanel(answer, game::PanelLook(look));
    if (iconsPainted_) {
        const auto crossed = crossed_;
        RestoreLifelineIcons();
        for (const game::Lifeline lifeline : game::AllLifelines)
            if (crossed[game::Index(lifeline)])
                CrossOutLifeline(lifeline);
    }
    if (shownBand_ >= 0) {
        const int band = shownBand_;
        shownBand_ = -1;
        ShowLadder(unsigned(band));
    }
    return true;
}

void BoardPainter::PaintAnswerPanel(int answer, game::PanelLook look) {
    const auto sheet = std::size_t(look);
    if (answer < 1 || answer > 4 || sheet >= sheets_.size())
        return;
    const g::Rect from = Device(g::AnswerSource[std::size_t(answer - 1)]);
    CopyRect(displays_[std::size_t(answer - 1)], 0, 0, sheets_[sheet], from);
    looks_[std::size_t(answer - 1)] = int(sheet);
    Changed(Display(answer - 1));
}

bool BoardPainter::ShowLadder(unsigned level) {
    QImage& ladder = displays_[std::size_t(Display::Ladder)];
    CopyRect(ladder, 0, 0, plainLadder_, {0, 0, plainLadder_.width(), plainLadder_.height()});
    const int band = level >= 1 && level <= 15 ? int(level) : 0;
    if (band != 0) {
        const g::Rect rect = Device(g::LadderBand[std::size_t(band - 1)]);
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
        // The painter works in layout pixels (the image carries the device ratio), so the pen's 2 pixels and
        // the end points are the layout's at every density. Flat ends keep the strokes' last pixels on the
        // end points, inside the icon's frame.
        painter.setPen(QPen(QColor(QRgb{g::CrossRed}), g::CrossPenWidth, Qt::SolidLine, Qt::FlatCap));
        for (const g::Line& line : g::CrossLines)
            painter.drawLine(line.x1, line.y1, line.x2, line.y2);
    }
    Changed(display);
    return true;
}

void BoardPainter::RestoreLifelineIcons() {
    crossed_ = {};
    iconsPainted_ = true;
    for (std::size_t i = 0; i < IconDisplays.size(); ++i) {
        CopyRect(displays_[std::size_t(IconDisplays[i])], 0, 0, cleanIcons_[i],
                 {0, 0, cleanIcons_[i].width(), cleanIcons_[i].height()});
        Changed(IconDisplays[i]);
    }
}

void BoardPainter::Changed(Display display) const {
    if (changed_)
        changed_(display);
}

} // namespace ui

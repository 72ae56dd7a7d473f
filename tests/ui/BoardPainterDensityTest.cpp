// SPDX-License-Identifier: GPL-3.0-or-later
// Painting for screens of 2 and 3 device pixels per layout pixel, and fractional ones: the displays keep
// their layout sizes in the screen's pixels, show the denser sets' pixels, and keep what they showed across a
// change.
#include "PictureTestSupport.h"

#include "ui/BoardPainter.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace picturetest;
using game::Lifeline;
using game::PanelLook;
using ui::BoardPainter;
using ui::Display;

int Device(int layout, double ratio) {
    return int(std::lround(layout * ratio));
}

QImage Crop(const QImage& image, const g::Rect& r, int density) {
    return image.copy(r.left * density, r.top * density, r.Width() * density, r.Height() * density);
}

// The pixels of the cross: those that differ from the clean icon, all solid red.
int CrossPixels(const QImage& crossed, const QImage& clean) {
    int red = 0;
    for (int y = 0; y < crossed.height(); ++y)
        for (int x = 0; x < crossed.width(); ++x)
            if (At(crossed, x, y) != At(clean, x, y)) {
                EXPECT_EQ(At(crossed, x, y), g::CrossRed) << x << "," << y;
                ++red;
            }
    return red;
}

TEST(PainterAtADensity, DisplaysAndPicturesKeepTheirLayoutSizeInTheScreensPixels) {
    const QSize layout[] = {{221, 35},  {224, 35}, {221, 36}, {224, 36},
                            {137, 390}, {60, 62},  {60, 62},  {60, 62}};
    for (const double ratio : {2.0, 3.0, 1.5, 1.25, 1.75, 2.5}) {
        SCOPED_TRACE(ratio);
        BoardPainter painter;
        EXPECT_TRUE(painter.SetDeviceRatio(ratio));
        EXPECT_FALSE(painter.SetDeviceRatio(ratio));
        EXPECT_EQ(painter.DeviceRatio(), ratio);
        for (int d = 0; d < ui::DisplayCount; ++d) {
            const QImage& image = painter.Image(Display(d));
            EXPECT_EQ(image.devicePixelRatio(), ratio) << d;
            EXPECT_EQ(image.deviceIndependentSize().toSize(), layout[d]) << d;
            EXPECT_LE(std::abs(image.width() - layout[d].width() * ratio), 1.0) << d;
            EXPECT_LE(std::abs(image.height() - layout[d].height() * ratio), 1.0) << d;
        }
        EXPECT_EQ(painter.QuestionFrame().deviceIndependentSize().toSize(), QSize(445, 70));
        EXPECT_EQ(painter.QuestionFrame().size(), QSize(Device(445, ratio), Device(70, ratio)));
        EXPECT_EQ(painter.HostPicture().deviceIndependentSize().toSize(), QSize(240, 207));
        EXPECT_EQ(painter.QuestionFrame().devicePixelRatio(), ratio);
    }
}

// Made at a ratio, the painter is the one made at 1 and then set to that ratio: the same set (read in place
// at a whole ratio), the same displays, the same painting, and nothing to change when the ratio is told
// again.
TEST(PainterAtADensity, MadeAtARatioIsThePainterSetToIt) {
    for (const double ratio : {1.0, 2.0, 3.0, 1.5, 1.25, 0.5, 1.996, 4.0}) {
        SCOPED_TRACE(ratio);
        BoardPainter made(ratio);
        BoardPainter set;
        set.SetDeviceRatio(ratio);
        EXPECT_EQ(made.DeviceRatio(), set.DeviceRatio());
        EXPECT_FALSE(made.SetDeviceRatio(ratio));
        if (made.DeviceRatio() == std::round(made.DeviceRatio())) {
            EXPECT_EQ(made.HostPicture().constBits(),
                      ui::CompiledPicture(ui::Picture::Host, int(made.DeviceRatio())).constBits());
        }
        EXPECT_EQ(made.QuestionFrame(), set.QuestionFrame());
        EXPECT_EQ(made.HostPicture(), set.HostPicture());
        for (BoardPainter* painter : {&made, &set}) {
            painter->PaintAnswerPanel(1, PanelLook::PanelChosen);
            for (int n = 2; n <= 4; ++n)
                painter->PaintAnswerPanel(n, PanelLook::PanelPlain);
            painter->RestoreLifelineIcons();
            painter->CrossOutLifeline(Lifeline::Phone);
            painter->ShowLadder(7);
        }
        for (int d = 0; d < ui::DisplayCount; ++d) {
            EXPECT_EQ(made.Image(Display(d)).devicePixelRatio(), set.Image(Display(d)).devicePixelRatio())
                << d;
            EXPECT_EQ(made.Image(Display(d)), set.Image(Display(d))) << d;
        }
    }
}

TEST(PainterAtADensity, RatiosOutsideTheSetsAndAHairOffAWholeOneTakeTheNearestSet) {
    BoardPainter painter;
    EXPECT_FALSE(painter.SetDeviceRatio(1.004)); // still 1
    EXPECT_FALSE(painter.SetDeviceRatio(0.5));
    EXPECT_EQ(painter.DeviceRatio(), 1.0);
    EXPECT_TRUE(painter.SetDeviceRatio(1.996));
    EXPECT_EQ(painter.DeviceRatio(), 2.0);
    EXPECT_TRUE(painter.SetDeviceRatio(4));
    EXPECT_EQ(painter.DeviceRatio(), 3.0);
    EXPECT_EQ(painter.QuestionFrame().constBits(),
              ui::CompiledPicture(ui::Picture::QuestionFrame, 3).constBits());
}

// At 2x and 3x the copies are those of 1x in the set's pixels: the panel regions, the ladder's bands, the
// cross in layout pixels; the pictures shown as they are are the compiled set itself.
TEST(PainterAtADensity, AtAWholeRatioThePaintingCopiesTheSetsPixels) {
    for (const int density : {2, 3}) {
        SCOPED_TRACE(density);
        BoardPainter painter;
        painter.SetDeviceRatio(density);
        EXPECT_EQ(painter.QuestionFrame().constBits(),
                  ui::CompiledPicture(ui::Picture::QuestionFrame, density).constBits());
        EXPECT_EQ(painter.HostPicture().constBits(),
                  ui::CompiledPicture(ui::Picture::Host, density).constBits());

        const ui::Picture sheets[] = {ui::Picture::PanelsPlain, ui::Picture::PanelsChosen,
                                      ui::Picture::PanelsLit};
        const PanelLook looks[] = {PanelLook::PanelPlain, PanelLook::PanelChosen, PanelLook::PanelLit};
        for (int answer = 1; answer <= 4; ++answer)
            for (int look = 0; look < 3; ++look) {
                painter.PaintAnswerPanel(answer, looks[(look + 1) % 3]);
                painter.PaintAnswerPanel(answer, looks[look]);
                EXPECT_EQ(painter.AnswerPanel(answer),
                          Crop(ui::CompiledPicture(sheets[look], density),
                               g::AnswerSource[std::size_t(answer - 1)], density))
                    << answer << " " << look;
            }

        const QImage plain = ui::CompiledPicture(ui::Picture::LadderPlain, density);
        const QImage lit = ui::CompiledPicture(ui::Picture::LadderLit, density);
        const uchar* bits = painter.Ladder().constBits();
        for (const int level : {1, 10, 15}) {
            painter.ShowLadder(unsigned(level));
            const g::Rect& band = g::LadderBand[std::size_t(level - 1)];
            for (int y = 0; y < painter.Ladder().height(); ++y) {
                const bool inBand = y >= band.top * density && y < band.bottom * density;
                ASSERT_TRUE(RowsEqual(painter.Ladder(), y, inBand ? lit : plain, y)) << level << " row " << y;
            }
        }
        EXPECT_EQ(painter.Ladder().constBits(), bits); // painted in place, as at 1x

        painter.RestoreLifelineIcons();
        EXPECT_TRUE(painter.CrossOutLifeline(Lifeline::Phone));
        const QImage clean = ui::CompiledPicture(ui::Picture::IconPhone, density);
        const QImage& crossed = painter.LifelineIcon(Lifeline::Phone);
        // Two strokes 2 layout pixels wide and about 76 long, in the set's pixels.
        const int red = CrossPixels(crossed, clean);
        EXPECT_GT(red, 2 * 2 * 60 * density * density);
        EXPECT_LT(red, 2 * 3 * 80 * density * density);
        for (int y = 0; y < crossed.height(); ++y)
            for (int x = 0; x < crossed.width(); ++x)
                if (At(crossed, x, y) != At(clean, x, y)) {
                    ASSERT_TRUE(x >= 3 * density && x < 57 * density && y >= 3 * density && y < 59 * density)
                        << "cross on the frame at " << x << "," << y;
                }
        EXPECT_EQ(At(crossed, 30 * density, 31 * density), g::CrossRed);
    }
}

// Moving to a screen of another density shows the same board drawn anew: the looks, the lit band and the
// crosses stay; and back at 1x it is exactly the board of before.
TEST(PainterAtADensity, ARatioChangeKeepsWhatTheDisplaysShowed) {
    BoardPainter painter;
    painter.PaintAnswerPanel(1, PanelLook::PanelChosen);
    painter.PaintAnswerPanel(2, PanelLook::PanelPlain);
    painter.PaintAnswerPanel(3, PanelLook::PanelLit);
    painter.PaintAnswerPanel(4, PanelLook::PanelPlain);
    painter.RestoreLifelineIcons();
    painter.CrossOutLifeline(Lifeline::Audience);
    painter.ShowLadder(7);
    std::vector<QImage> before;
    for (int d = 0; d < ui::DisplayCount; ++d)
        before.push_back(painter.Image(Display(d)).copy());

    ASSERT_TRUE(painter.SetDeviceRatio(2));
    EXPECT_EQ(painter.AnswerPanel(1),
              Crop(ui::CompiledPicture(ui::Picture::PanelsChosen, 2), g::AnswerSource[0], 2));
    EXPECT_EQ(painter.AnswerPanel(3),
              Crop(ui::CompiledPicture(ui::Picture::PanelsLit, 2), g::AnswerSource[2], 2));
    EXPECT_EQ(painter.AnswerPanel(4),
              Crop(ui::CompiledPicture(ui::Picture::PanelsPlain, 2), g::AnswerSource[3], 2));
    const g::Rect& band = g::LadderBand[6];
    EXPECT_EQ(At(painter.Ladder(), 40, band.top * 2 + 10), g::LitRed);
    EXPECT_EQ(At(painter.Ladder(), 40, (band.top - 1) * 2), g::Black);
    EXPECT_EQ(painter.LifelineIcon(Lifeline::FiftyFifty), ui::CompiledPicture(ui::Picture::Icon5050, 2));
    EXPECT_GT(CrossPixels(painter.LifelineIcon(Lifeline::Audience),
                          ui::CompiledPicture(ui::Picture::IconAudience, 2)),
              2 * 2 * 60 * 4);
    // The painter still knows what it shows: the tick's calls change nothing.
    EXPECT_FALSE(painter.ShowLadder(7));
    EXPECT_FALSE(painter.CrossOutLifeline(Lifeline::Audience));

    ASSERT_TRUE(painter.SetDeviceRatio(1));
    for (int d = 0; d < ui::DisplayCount; ++d)
        EXPECT_EQ(painter.Image(Display(d)), before[std::size_t(d)]) << d;
}

// A fractional ratio takes the next set up, scaled down smoothly, and keeps it: back at that ratio no picture
// is scaled again.
TEST(PainterAtADensity, AFractionalRatioUsesTheNextSetScaledDownOnce) {
    BoardPainter painter;
    painter.SetDeviceRatio(1.5);
    const QImage frame = painter.QuestionFrame();
    const QImage expected =
        ui::CompiledPicture(ui::Picture::QuestionFrame, 2)
            .scaled(Device(445, 1.5), Device(70, 1.5), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(frame, expected);
    // Not the 1x set made bigger.
    const QImage fromOne = ui::CompiledPicture(ui::Picture::QuestionFrame, 1)
                               .scaled(expected.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(frame, fromOne);
    painter.PaintAnswerPanel(2, PanelLook::PanelLit);
    EXPECT_EQ(At(painter.AnswerPanel(2), 100, 26), g::LitGreen);

    painter.SetDeviceRatio(2);
    painter.SetDeviceRatio(1.5);
    EXPECT_EQ(painter.QuestionFrame().constBits(), frame.constBits());
    EXPECT_EQ(At(painter.AnswerPanel(2), 100, 26), g::LitGreen);
}

} // namespace

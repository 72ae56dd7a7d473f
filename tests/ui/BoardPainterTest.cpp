// SPDX-License-Identifier: GPL-3.0-or-later
// Painting by pixel comparison: every display must hold exactly the source pixels the tables name.
#include "PictureTestSupport.h"

#include "ui/BoardPainter.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace picturetest;
using game::Lifeline;
using game::PanelLook;
using ui::BoardPainter;
using ui::Display;

class Painter : public ::testing::Test {
  protected:
    BoardPainter painter;
    const QImage sheets[3] = {Picture("panels_plain.bmp"), Picture("panels_chosen.bmp"),
                              Picture("panels_lit.bmp")};
    const QImage plainLadder = Picture("ladder_plain.bmp");
    const QImage litLadder = Picture("ladder_lit.bmp");
    const QImage cleanIcons[3] = {Picture("icon_5050.bmp"), Picture("icon_phone.bmp"),
                                  Picture("icon_audience.bmp")};

    static QImage Crop(const QImage& image, const g::Rect& r) {
        return image.copy(r.left, r.top, r.Width(), r.Height());
    }
    // The ladder as it must look with `level`'s band lit (0: none).
    QImage ExpectedLadder(int level) const {
        QImage expected = plainLadder.copy();
        if (level >= 1 && level <= 15) {
            const g::Rect& band = g::LadderBand[std::size_t(level - 1)];
            QPainter p(&expected);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(band.left, band.top, litLadder, band.left, band.top, band.Width(), band.Height());
        }
        return expected;
    }
    std::vector<QImage> Snapshot() const {
        std::vector<QImage> all;
        for (int d = 0; d < ui::DisplayCount; ++d)
            all.push_back(painter.Image(Display(d)).copy());
        return all;
    }
};

TEST_F(Painter, DisplaysHaveTheBoardSizes) {
    const QSize sizes[] = {{221, 35},  {224, 35}, {221, 36}, {224, 36},
                           {137, 390}, {60, 62},  {60, 62},  {60, 62}};
    for (int d = 0; d < ui::DisplayCount; ++d)
        EXPECT_EQ(painter.Image(Display(d)).size(), sizes[d]) << d;
    EXPECT_EQ(painter.QuestionFrame().size(), QSize(445, 70));
    EXPECT_EQ(painter.HostPicture().size(), QSize(240, 207));
    EXPECT_EQ(painter.ProgramIcon().size(), QSize(32, 32));
}

TEST_F(Painter, EachPanelInEachLookShowsItsSheetRegion) {
    const PanelLook looks[] = {PanelLook::PanelPlain, PanelLook::PanelChosen, PanelLook::PanelLit};
    for (int answer = 1; answer <= 4; ++answer) {
        for (int look = 0; look < 3; ++look) {
            SCOPED_TRACE(testing::Message() << "answer " << answer << " look " << look);
            // Start from another look so a copy that did nothing cannot pass.
            painter.PaintAnswerPanel(answer, looks[(look + 1) % 3]);
            painter.PaintAnswerPanel(answer, looks[look]);
            EXPECT_EQ(painter.AnswerPanel(answer),
                      Crop(sheets[look], g::AnswerSource[std::size_t(answer - 1)]));
        }
    }
}

TEST_F(Painter, AnswerOutsideOneToFourPaintsNothing) {
    for (int n = 1; n <= 4; ++n)
        painter.PaintAnswerPanel(n, PanelLook::PanelPlain);
    painter.RestoreLifelineIcons();
    painter.ClearLadder();
    const auto before = Snapshot();
    for (int answer : {0, 5, 6, 255, 256, -1}) {
        painter.PaintAnswerPanel(answer, PanelLook::PanelChosen);
        painter.PaintAnswerPanel(answer, PanelLook::PanelLit);
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Painter, ShowLadderLightsTheLevelsBandAndNothingElse) {
    for (int level : {1, 5, 10, 15}) {
        SCOPED_TRACE(level);
        painter.ShowLadder(unsigned(level));
        const QImage& shown = painter.Ladder();
        const g::Rect& band = g::LadderBand[std::size_t(level - 1)];
        for (int y = 0; y < shown.height(); ++y) {
            const bool inBand = y >= band.top && y < band.bottom;
            ASSERT_TRUE(RowsEqual(shown, y, inBand ? litLadder : plainLadder, y)) << "row " << y;
        }
        // The band really is lit: its background is red where the plain ladder is black.
        EXPECT_EQ(At(shown, 20, band.top + 5), g::LitRed);
        EXPECT_EQ(At(shown, 20, band.top - 1), g::Black);
        EXPECT_EQ(At(shown, 20, band.bottom), g::Black);
    }
}

TEST_F(Painter, LevelZeroAndAboveFifteenEqualClearLadder) {
    painter.ClearLadder();
    const QImage cleared = painter.Ladder().copy();
    EXPECT_EQ(cleared, plainLadder);
    for (unsigned level : {0u, 16u, 17u, 255u}) {
        painter.ShowLadder(7); // something lit first, so "unchanged" cannot pass
        painter.ShowLadder(unsigned(level));
        EXPECT_EQ(painter.Ladder(), cleared) << level;
    }
}

TEST_F(Painter, SecondShowLadderRemovesTheFirstBand) {
    const std::pair<int, int> steps[] = {{3, 12}, {12, 3}, {1, 15}, {10, 11}, {4, 3}};
    for (const auto& [first, second] : steps) {
        painter.ShowLadder(unsigned(first));
        painter.ShowLadder(unsigned(second));
        EXPECT_EQ(painter.Ladder(), ExpectedLadder(second)) << first << " then " << second;
    }
}

TEST_F(Painter, ShowLadderReportsChangesAndKeepsItsBitmap) {
    const uchar* bits = painter.Ladder().constBits();
    std::vector<Display> changed;
    painter.SetChangedHandler([&](Display d) { changed.push_back(d); });
    EXPECT_TRUE(painter.ShowLadder(0)); // first paint
    EXPECT_FALSE(painter.ShowLadder(0));
    EXPECT_FALSE(painter.ClearLadder());
    EXPECT_TRUE(painter.ShowLadder(4));
    EXPECT_FALSE(painter.ShowLadder(4));
    EXPECT_TRUE(painter.ShowLadder(5));
    EXPECT_TRUE(painter.ClearLadder());
    EXPECT_FALSE(painter.ShowLadder(16));
    EXPECT_EQ(changed, std::vector<Display>(4, Display::Ladder));
    // Painted in place: the display never got a new pixel buffer.
    EXPECT_EQ(painter.Ladder().constBits(), bits);
}

TEST_F(Painter, CrossIsDrawnInRedInsideTheFrameAndRemovedByRestore) {
    const Lifeline icons[] = {Lifeline::FiftyFifty, Lifeline::Phone, Lifeline::Audience};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        painter.RestoreLifelineIcons();
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(painter.LifelineIcon(icons[k]), cleanIcons[k]);

        std::vector<Display> changed;
        painter.SetChangedHandler([&](Display d) { changed.push_back(d); });
        EXPECT_TRUE(painter.CrossOutLifeline(icons[i]));
        painter.SetChangedHandler({});
        EXPECT_EQ(changed, std::vector<Display>{BoardPainter::IconDisplay(icons[i])});

        const QImage& crossed = painter.LifelineIcon(icons[i]);
        int red = 0;
        for (int y = 0; y < crossed.height(); ++y) {
            for (int x = 0; x < crossed.width(); ++x) {
                if (At(crossed, x, y) == At(cleanIcons[i], x, y))
                    continue;
                ASSERT_EQ(At(crossed, x, y), g::CrossRed) << x << "," << y; // solid, no blending
                ASSERT_TRUE(x >= 3 && x <= 56 && y >= 3 && y <= 58)
                    << "cross on the frame at " << x << "," << y;
                ++red;
            }
        }
        // Two 2-pixel strokes about 76 pixels long.
        EXPECT_GT(red, 2 * 2 * 60);
        EXPECT_LT(red, 2 * 3 * 80);
        // Both strokes reach their end points and pass through the middle.
        for (const g::Line& line : g::CrossLines) {
            for (const auto& [x, y] : {std::pair{line.x1, line.y1}, std::pair{line.x2, line.y2}}) {
                bool near = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        near |= At(crossed, x + dx, y + dy) == g::CrossRed;
                EXPECT_TRUE(near) << x << "," << y;
            }
        }
        EXPECT_EQ(At(crossed, 30, 31), g::CrossRed);

        // The other icons are untouched; crossing again changes nothing; restoring removes the cross.
        for (int k = 0; k < 3; ++k) {
            if (k != i) {
                EXPECT_EQ(painter.LifelineIcon(icons[k]), cleanIcons[k]);
            }
        }
        const QImage once = crossed.copy();
        EXPECT_FALSE(painter.CrossOutLifeline(icons[i])); // the repaint tick's calls cost no redraw
        EXPECT_EQ(painter.LifelineIcon(icons[i]), once);
        painter.RestoreLifelineIcons();
        EXPECT_EQ(painter.LifelineIcon(icons[i]), cleanIcons[i]);
        EXPECT_TRUE(painter.CrossOutLifeline(icons[i])); // after a restore the cross comes back
        EXPECT_EQ(painter.LifelineIcon(icons[i]), once);
        painter.RestoreLifelineIcons();
    }
}

// The board assembled at the main window's places: the connectors of the question frame run on into those of
// the answer panels, and the seams show the same row whichever looks the panels have.
class Board : public Painter {
  protected:
    QImage Assemble() const {
        QImage board(598, 404, QImage::Format_RGB32);
        board.fill(Qt::black);
        QPainter p(&board);
        p.drawImage(8, 256, painter.QuestionFrame());
        p.drawImage(8, 326, painter.AnswerPanel(1));
        p.drawImage(229, 326, painter.AnswerPanel(2));
        p.drawImage(8, 360, painter.AnswerPanel(3));
        p.drawImage(229, 360, painter.AnswerPanel(4));
        return board;
    }
};

TEST_F(Board, ConnectorsMeetAtColumns9To11And450To452) {
    for (int n = 1; n <= 4; ++n)
        painter.PaintAnswerPanel(n, PanelLook::PanelPlain);
    const QImage board = Assemble();
    // From the frame's points (row 256 + 29) down into the branch of the lower panels (row 360 + 17..19).
    EXPECT_TRUE(AllOf(board, 9, 285, 11, 379, g::BrightGreen));
    EXPECT_TRUE(AllOf(board, 450, 285, 452, 379, g::BrightGreen));
    EXPECT_TRUE(AllOf(board, 8, 300, 8, 403, g::Black));
    EXPECT_TRUE(AllOf(board, 12, 333, 12, 340, g::Black));
    EXPECT_TRUE(AllOf(board, 453, 300, 453, 403, g::Black));
    EXPECT_TRUE(AllOf(board, 449, 333, 449, 340, g::Black));
}

TEST_F(Board, SeamRowLooksTheSameWhateverTheLooks) {
    const PanelLook looks[] = {PanelLook::PanelPlain, PanelLook::PanelChosen, PanelLook::PanelLit};
    std::vector<QImage> seams;
    for (const PanelLook upper : looks) {
        for (const PanelLook lower : looks) {
            painter.PaintAnswerPanel(1, upper);
            painter.PaintAnswerPanel(2, upper);
            painter.PaintAnswerPanel(3, lower);
            painter.PaintAnswerPanel(4, lower);
            seams.push_back(Assemble().copy(0, 360, 598, 1));
        }
    }
    for (const QImage& seam : seams)
        EXPECT_EQ(seam, seams.front());
}

} // namespace

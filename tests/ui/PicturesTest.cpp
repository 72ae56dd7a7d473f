// SPDX-License-Identifier: GPL-3.0-or-later
// The delivered pictures against what the board's painting relies on. Any redrawn picture must pass these
// too.
#include "PictureTestSupport.h"
#include "quizdata/Prizes.h"

#include <QFile>
#include <gtest/gtest.h>
#include <set>

namespace {

using namespace picturetest;

// One row of expectations about a file's own header. They are held against the raw bytes, so this
// check does not depend on Qt decoding the picture correctly.
struct FileCase {
    const char* name;
    g::Size size;
    int bitsPerPixel; // 4 for the 16-colour pictures, 8 for the 256-colour ones, 24 for the host
};

// A new picture needs a row here as well as in kPictureFiles. The count check against
// ui::PictureCount looks only at that other table. Sizes come from the board geometry, so changing
// one there fails here until the picture is redrawn.
const FileCase kFiles[] = {
    {"frame.bmp", g::QuestionFrameSize, 4},        {"panels_plain.bmp", g::AnswerSheetSize, 4},
    {"panels_chosen.bmp", g::AnswerSheetSize, 8},  {"panels_lit.bmp", g::AnswerSheetSize, 4},
    {"ladder_plain.bmp", g::LadderSize, 4},        {"ladder_lit.bmp", g::LadderSize, 8},
    {"icon_5050.bmp", g::LifelineIconSize, 8},     {"icon_phone.bmp", g::LifelineIconSize, 8},
    {"icon_audience.bmp", g::LifelineIconSize, 8}, {"host.bmp", g::HostPictureSize, 24},
    {"program_icon.bmp", g::ProgramIconSize, 4},
};

// Builds the number from its highest byte down: the two bytes 18 00 give 0x00, then 0x0018, which
// is 24. The caller must make sure that at + count stays within the array, and count may be at
// most 4 to fit the result.
std::uint32_t LittleEndian(const QByteArray& bytes, int at, int count) {
    std::uint32_t value = 0;
    // The cast to an unsigned byte matters where char is signed: a byte such as 0xB8 would
    // otherwise widen to a negative number and set all the higher bits of the result.
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes[at + i]);
    return value;
}

TEST(DeliveredPictures, AreUncompressedBitmapsOfTheirSizeAndDepth) {
    for (const FileCase& c : kFiles) {
        SCOPED_TRACE(c.name);
        QFile file(QStringLiteral(KORVELAN_ASSETS_DIR "/") + QString::fromLatin1(c.name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // A bitmap's 14-byte file header and 40-byte info header make 54 bytes. This has to stop
        // the test, because the reads below index up to byte 33 without checking.
        ASSERT_GE(bytes.size(), 54);
        EXPECT_EQ(bytes.left(2), QByteArray("BM"));
        EXPECT_EQ(LittleEndian(bytes, 18, 4), std::uint32_t(c.size.width));
        // A bitmap stored top-down has a negative height, which read as unsigned becomes a huge
        // number and does not match.
        EXPECT_EQ(LittleEndian(bytes, 22, 4), std::uint32_t(c.size.height)); // positive: stored bottom-up
        EXPECT_EQ(LittleEndian(bytes, 28, 2), std::uint32_t(c.bitsPerPixel));
        EXPECT_EQ(LittleEndian(bytes, 30, 4), 0u); // BI_RGB, no compression
    }
}

// The build converts each file once into the screen's form; what the program shows must be, pixel for pixel,
// what decoding the file and converting it at start gave.
TEST(DeliveredPictures, AreCompiledInWithExactlyTheFilesPixels) {
    for (const PictureFile& file : kPictureFiles) {
        SCOPED_TRACE(file.name);
        // Both sides are brought to RGB32, where alpha is always opaque, so whole pixel values can
        // be compared. A file that fails to load stays null through the conversion and is caught
        // by the next check.
        const QImage decoded =
            QImage(QStringLiteral(KORVELAN_ASSETS_DIR "/") + QString::fromLatin1(file.name))
                .convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(decoded.isNull());
        const QImage compiled = ui::CompiledPicture(file.picture);
        EXPECT_EQ(compiled.format(), QImage::Format_RGB32);
        // Sizes must match before the loop, which reads the compiled picture at the decoded one's
        // coordinates.
        ASSERT_EQ(compiled.size(), decoded.size());
        // Counting gives a single failure per picture that shows how much differs, instead of one
        // message for each pixel.
        int differing = 0;
        for (int y = 0; y < decoded.height(); ++y)
            for (int x = 0; x < decoded.width(); ++x)
                differing += compiled.pixel(x, y) != decoded.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
    EXPECT_EQ(std::size(kPictureFiles), std::size_t(ui::PictureCount));
}

// Read in place: the program's pictures take no memory of their own and cost nothing to make at start.
TEST(DeliveredPictures, AreReadInPlaceNotCopied) {
    // Both images are alive at once, so separate copies could not share an address. constBits() is
    // needed here, as bits() may detach the image and make the very copy this test rules out.
    const QImage first = ui::CompiledPicture(ui::Picture::LadderPlain);
    const QImage second = ui::CompiledPicture(ui::Picture::LadderPlain);
    EXPECT_EQ(first.constBits(), second.constBits());
    EXPECT_NE(first.constBits(), ui::CompiledPicture(ui::Picture::LadderLit).constBits());
}

TEST(QuestionFrame, HasTheHexagonAndConnectorsOnTheirRowsAndColumns) {
    const QImage f = Picture("frame.bmp");
    // Flat edges, exactly 3 rows thick.
    EXPECT_TRUE(AllOf(f, 44, 0, 395, 2, g::BrightGreen));
    // Black in row 3 shows that the edge ends after rows 0 to 2. The columns are narrower than the
    // edge's own, 60 to 380 against 44 to 395, to keep clear of the slanting sides.
    EXPECT_TRUE(AllOf(f, 60, 3, 380, 3, g::Black));
    EXPECT_TRUE(AllOf(f, 43, 58, 397, 60, g::BrightGreen));
    EXPECT_TRUE(AllOf(f, 60, 57, 380, 57, g::Black));
    EXPECT_TRUE(AllOf(f, 60, 61, 380, 69, g::Black));
    // Points, and the connectors from them out to the side and down to the bottom row.
    EXPECT_TRUE(AllOf(f, 1, 29, 20, 31, g::BrightGreen));
    EXPECT_TRUE(AllOf(f, 419, 29, 444, 31, g::BrightGreen));
    EXPECT_TRUE(AllOf(f, 1, 29, 3, 69, g::BrightGreen));
    EXPECT_TRUE(AllOf(f, 442, 29, 444, 69, g::BrightGreen));
    EXPECT_TRUE(AllOf(f, 4, 33, 12, 69, g::Black));
    EXPECT_TRUE(AllOf(f, 432, 33, 441, 69, g::Black));
    EXPECT_TRUE(AllOf(f, 0, 0, 3, 27, g::Black));
    // The inside is black, where the question box sits.
    EXPECT_TRUE(AllOf(f, 40, 10, 400, 50, g::Black));
    // The rectangles above leave the slanting sides unprobed. This pass holds every pixel to the
    // two colours, so a smoothed edge with in-between shades fails.
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x)
            ASSERT_TRUE(At(f, x, y) == g::Black || At(f, x, y) == g::BrightGreen) << x << "," << y;
}

// Googletest builds a new fixture for each test, so every test starts with its own three images.
// The loops take their limits from the plain sheet and use them for all three.
class AnswerSheets : public ::testing::Test {
  protected:
    QImage plain = Picture("panels_plain.bmp");
    QImage chosen = Picture("panels_chosen.bmp");
    QImage lit = Picture("panels_lit.bmp");
};

TEST_F(AnswerSheets, DifferOnlyInsideThePanelsWithTheLooksFills) {
    int inside = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const auto p = At(plain, x, y), c = At(chosen, x, y), l = At(lit, x, y);
            if (p == c && c == l)
                continue;
            // All three looks must change together: a pixel that is black, orange and still black
            // fails. Outlines and connectors are therefore the same in every look.
            ASSERT_TRUE(p == g::Black && c == g::ChosenOrange && l == g::LitGreen) << x << "," << y;
            ASSERT_NE(y, g::UpperSeamRow);
            ASSERT_NE(y, g::LowerSeamRow);
            ++inside;
            // Counts the answer rectangles holding this pixel. More than one is accepted, since
            // only a fill that no rectangle would copy is wrong.
            int regions = 0;
            for (const g::Rect& r : g::AnswerSource)
                regions += r.Contains(x, y);
            ASSERT_GE(regions, 1) << "fill outside every answer region at " << x << "," << y;
        }
    }
    EXPECT_GT(inside, 4 * 150 * 25); // four panels' worth of fill, not a few stray pixels
}

TEST_F(AnswerSheets, FillEachPanelAndKeepTheUncopiedPartsOut) {
    for (int answer = 1; answer <= 4; ++answer) {
        SCOPED_TRACE(answer);
        const g::Rect& r = g::AnswerSource[std::size_t(answer - 1)];
        // The middle of the panel, well inside its outline.
        const int midY = answer == 3 || answer == 4 ? r.top + 18 : r.top + 17;
        // The probe covers 17 rows and 111 columns, away from the outline's edges and its pointed
        // ends.
        EXPECT_TRUE(AllOf(plain, 60, midY - 8, 170, midY + 8, g::Black));
        EXPECT_TRUE(AllOf(chosen, 60, midY - 8, 170, midY + 8, g::ChosenOrange));
        EXPECT_TRUE(AllOf(lit, 60, midY - 8, 170, midY + 8, g::LitGreen));
    }
    for (const QImage* sheet : {&plain, &chosen, &lit}) {
        // Seams dark except where a connector crosses them; rows 70 and 141 and the right strip of the upper
        // part are never copied and carry nothing.
        EXPECT_TRUE(AllOf(*sheet, 4, g::UpperSeamRow, 223, g::UpperSeamRow, g::Black));
        // The seams leave out different columns: the upper one starts at 4, past the left
        // connector in columns 1 to 3, and the lower one stops at 220, before the right connector
        // in 221 to 223.
        EXPECT_TRUE(AllOf(*sheet, 0, g::LowerSeamRow, 220, g::LowerSeamRow, g::Black));
        EXPECT_TRUE(AllOf(*sheet, 0, 70, 223, 70, g::Black));
        EXPECT_TRUE(AllOf(*sheet, 0, 141, 223, 141, g::Black));
        EXPECT_TRUE(AllOf(*sheet, 221, 0, 223, 69, g::Black));
    }
}

// Looking at the plain sheet is enough. Pixels that are green there may not differ in the other
// looks, or DifferOnlyInsideThePanelsWithTheLooksFills fails.
TEST_F(AnswerSheets, CarryTheConnectorsAndBranchesIntoThePanelPoints) {
    EXPECT_TRUE(AllOf(plain, 1, 0, 3, 53, g::BrightGreen));
    // The connector stops with its second branch, which fills rows 51 to 53. The right one ends
    // the same way at row 124.
    EXPECT_TRUE(AllOf(plain, 1, 54, 3, 69, g::Black));
    EXPECT_TRUE(AllOf(plain, 221, 71, 223, 124, g::BrightGreen));
    EXPECT_TRUE(AllOf(plain, 221, 125, 223, 140, g::Black));
    // Branches run from the connector to the panel's point.
    EXPECT_TRUE(AllOf(plain, 1, 16, 18, 18, g::BrightGreen));
    EXPECT_TRUE(AllOf(plain, 1, 51, 18, 53, g::BrightGreen));
    EXPECT_TRUE(AllOf(plain, 204, 87, 223, 89, g::BrightGreen));
    EXPECT_TRUE(AllOf(plain, 204, 122, 223, 124, g::BrightGreen));
    // The outlines' flat edges are 3 rows of bright green.
    for (int top : {1, 36, 72, 107}) {
        SCOPED_TRACE(top);
        // Each outline is 33 rows high: with top at 36, its edges are rows 36 to 38 and 66 to 68,
        // and the inside begins at row 39.
        EXPECT_TRUE(AllOf(plain, 60, top, 170, top + 2, g::BrightGreen));
        EXPECT_TRUE(AllOf(plain, 60, top + 30, 170, top + 32, g::BrightGreen));
        EXPECT_TRUE(AllOf(plain, 60, top + 3, 170, top + 3, g::Black));
    }
}

class Ladders : public ::testing::Test {
  protected:
    QImage plain = Picture("ladder_plain.bmp");
    QImage lit = Picture("ladder_lit.bmp");
};

TEST_F(Ladders, HaveTheFrameAndDifferOnlyInTheBackground) {
    for (const QImage* ladder : {&plain, &lit}) {
        EXPECT_TRUE(AllOf(*ladder, 1, 1, 134, 3, g::BrightGreen));
        EXPECT_TRUE(AllOf(*ladder, 1, 387, 134, 389, g::BrightGreen));
        EXPECT_TRUE(AllOf(*ladder, 1, 1, 3, 389, g::BrightGreen));
        EXPECT_TRUE(AllOf(*ladder, 132, 1, 134, 389, g::BrightGreen));
        EXPECT_TRUE(AllOf(*ladder, 0, 0, 136, 0, g::Black));
        EXPECT_TRUE(AllOf(*ladder, 135, 0, 136, 389, g::Black));
    }
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const auto p = At(plain, x, y), l = At(lit, x, y);
            // The frame is 3 pixels thick from column 1 and row 1, which leaves columns 4 to 131
            // and rows 4 to 386. Only black pixels in there turn red; prize text and frame keep
            // their colours.
            const bool insideFrame = x >= 4 && x <= 131 && y >= 4 && y <= 386;
            if (insideFrame && p == g::Black)
                ASSERT_EQ(l, g::LitRed) << x << "," << y;
            else
                ASSERT_EQ(l, p) << x << "," << y;
        }
    }
}

TEST_F(Ladders, ShowEachPrizeInItsColourWhollyInsideItsBandEndingAtColumn114) {
    // Starts with every row that holds prize ink. Each band then removes its own rows, so whatever
    // is left at the end lies outside all bands.
    std::set<int> rowsWithPrize;
    for (int y = 4; y <= 386; ++y)
        for (int x = 4; x <= 131; ++x)
            if (At(plain, x, y) != g::Black)
                rowsWithPrize.insert(y);
    for (int level = 1; level <= 15; ++level) {
        SCOPED_TRACE(level);
        const g::Rect& band = g::LadderBand[std::size_t(level - 1)];
        const std::uint32_t colour = g::IsMilestoneLevel(level) ? g::PrizeYellow : g::PrizeBlue;
        // Starting values no pixel can have: a band without ink keeps top at 1000 and bottom at
        // -1, and so fails the checks below.
        int top = 1000, bottom = -1, left = 1000, right = -1;
        for (int y = band.top + 1; y < band.bottom; ++y) {
            for (int x = 4; x <= 131; ++x) {
                const auto c = At(plain, x, y);
                if (c == g::Black)
                    continue;
                ASSERT_EQ(c, colour) << x << "," << y;
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
        }
        EXPECT_EQ(top, band.top + 1); // 22 rows: the band less its first row
        EXPECT_EQ(bottom, band.bottom - 1);
        EXPECT_EQ(right, g::LadderPrizeRightColumn);
        // Longer prizes reach further left: a crude check that the whole text is there.
        const int digits = int(std::string(quizdata::Prizes[std::size_t(level)]).size());
        // Allows at least 9 columns per character, separators included. With the right column at
        // 114, a prize of three characters must reach column 87 or further left.
        EXPECT_LE(left, g::LadderPrizeRightColumn - 9 * digits);
        for (int y = band.top + 1; y < band.bottom; ++y)
            rowsWithPrize.erase(y);
    }
    // The message is evaluated only on failure, when the set has a first element to read. The set
    // is sorted, so that is the topmost stray row.
    EXPECT_TRUE(rowsWithPrize.empty())
        << "prize pixels outside every band, first at row " << *rowsWithPrize.begin();
}

TEST(LifelineIcons, HaveTheirFrameAnOvalAndRoomForTheCross) {
    const QImage icons[] = {Picture("icon_5050.bmp"), Picture("icon_phone.bmp"),
                            Picture("icon_audience.bmp")};
    for (const QImage& icon : icons) {
        EXPECT_TRUE(AllOf(icon, 0, 0, 59, 2, g::BrightGreen));
        EXPECT_TRUE(AllOf(icon, 0, 59, 59, 61, g::BrightGreen));
        EXPECT_TRUE(AllOf(icon, 0, 0, 2, 61, g::BrightGreen));
        EXPECT_TRUE(AllOf(icon, 57, 0, 59, 61, g::BrightGreen));
        int light = 0;
        for (int y = 3; y <= 58; ++y) {
            for (int x = 3; x <= 56; ++x) {
                const QColor c = icon.pixelColor(x, y);
                ASSERT_NE(At(icon, x, y), g::BrightGreen) << x << "," << y;
                // Requiring less red than blue leaves out white and greys, which are bright in
                // blue too.
                light += c.blue() > 200 && c.red() < c.blue();
            }
        }
        EXPECT_GT(light, 150); // the light-blue oval and drawing
        // The cross's end points fall inside the frame, off its green.
        for (const g::Line& line : g::CrossLines) {
            // The limits are those of the area scanned above, inside the 3-pixel frame of the 60
            // by 62 icon.
            for (const auto& [x, y] : {std::pair{line.x1, line.y1}, std::pair{line.x2, line.y2}}) {
                EXPECT_GE(x, 3);
                EXPECT_LE(x, 56);
                EXPECT_GE(y, 3);
                EXPECT_LE(y, 58);
                EXPECT_NE(At(icon, x, y), g::BrightGreen);
            }
        }
    }
    // Images compare by content, so this catches one drawing delivered under two names.
    EXPECT_NE(icons[0], icons[1]);
    EXPECT_NE(icons[1], icons[2]);
    EXPECT_NE(icons[0], icons[2]);
}

TEST(HostAndProgramIcon, AreOnBlackWithTheirSubjects) {
    const QImage host = Picture("host.bmp");
    // Near-black is enough at these four points, unlike the exact black asked of the drawn
    // pictures.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{239, 0}, std::pair{0, 100}, std::pair{239, 100}})
        EXPECT_LT(qGray(host.pixel(x, y)), 24) << x << "," << y;
    // Something bright (the face and shirt) in the middle.
    EXPECT_GT(qGray(host.pixel(120, 80)), 120);

    const QImage icon = Picture("program_icon.bmp");
    int yellowTop = 0, greenBottom = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const auto c = At(icon, x, y);
            if (c == g::PrizeYellow) {
                EXPECT_LT(y, 22);
                ++yellowTop;
            } else if (c == g::BrightGreen) {
                EXPECT_GE(y, 22);
                ++greenBottom;
            } else {
                EXPECT_EQ(c, g::Black);
            }
        }
    }
    // The position checks alone would pass an entirely black icon, so both colours must also
    // appear in quantity.
    EXPECT_GT(yellowTop, 60);
    EXPECT_GT(greenBottom, 40);
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Gauge.h"

#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::Gauge;

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kAqua = qRgb(0, 255, 255);

// The audience window's gauges are 100 x 14: an inside of 98 x 12 within the frame.
constexpr int kWidth = 100;
constexpr int kHeight = 14;

QImage Draw(int value) {
    Gauge gauge;
    gauge.resize(kWidth, kHeight);
    gauge.SetProgress(value);
    return gauge.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What one part of the inside holds: its background colour and the text drawn over it.
struct PartColours {
    int background = 0;
    int text = 0;
    int other = 0;
};

PartColours Count(const QImage& image, int fromX, int toX, QRgb background, QRgb text) {
    PartColours counts;
    for (int y = 1; y < kHeight - 1; ++y) {
        for (int x = fromX; x < toX; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == background) {
                ++counts.background;
            } else if (pixel == text) {
                ++counts.text;
            } else {
                ++counts.other;
            }
        }
    }
    return counts;
}

TEST(GaugeTest, StartsAtZeroAndClampsToItsRange) {
    Gauge gauge;
    EXPECT_EQ(gauge.Progress(), 0);
    const std::pair<int, int> cases[] = {{37, 37}, {150, 100}, {100, 100}, {-5, 0}, {0, 0}, {1, 1}};
    for (const auto& [set, stored] : cases) {
        gauge.SetProgress(set);
        EXPECT_EQ(gauge.Progress(), stored) << "set " << set;
    }
}

TEST(GaugeTest, DrawsFrameBarAndInvertedText) {
    struct Case {
        int value;
        int barLength; // value * 98 / 100, truncated
    };
    const Case cases[] = {{0, 0},   {1, 0},    {2, 1},    {37, 36}, {50, 49},
                          {99, 97}, {100, 98}, {250, 98}, {-3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("value " + std::to_string(c.value));
        const QImage image = Draw(c.value);
        ASSERT_EQ(image.size(), QSize(kWidth, kHeight));

        for (int x = 0; x < kWidth; ++x) {
            EXPECT_EQ(image.pixel(x, 0), kBlack) << "top frame at " << x;
            EXPECT_EQ(image.pixel(x, kHeight - 1), kBlack) << "bottom frame at " << x;
        }
        for (int y = 0; y < kHeight; ++y) {
            EXPECT_EQ(image.pixel(0, y), kBlack) << "left frame at " << y;
            EXPECT_EQ(image.pixel(kWidth - 1, y), kBlack) << "right frame at " << y;
        }

        // The bar is red with aqua text, the rest white with black text; nothing else anywhere inside.
        const int barEnd = 1 + c.barLength;
        const PartColours bar = Count(image, 1, barEnd, kRed, kAqua);
        const PartColours rest = Count(image, barEnd, kWidth - 1, kWhite, kBlack);
        EXPECT_EQ(bar.other, 0);
        EXPECT_EQ(rest.other, 0);
        // Every column of the bar holds red, no column of the rest does: the text cannot fill a column.
        for (int x = 1; x < kWidth - 1; ++x) {
            bool red = false;
            for (int y = 1; y < kHeight - 1; ++y) {
                red = red || image.pixel(x, y) == kRed;
            }
            EXPECT_EQ(red, x < barEnd) << "column " << x;
        }
        EXPECT_GT(bar.text + rest.text, 10) << "the percentage is drawn";
    }
}

TEST(GaugeTest, TextInvertsOnBothSidesOfTheBarEnd) {
    // "50%" centred at the middle straddles the end of a half bar.
    const QImage half = Draw(50);
    EXPECT_GT(Count(half, 1, 50, kRed, kAqua).text, 0);
    EXPECT_GT(Count(half, 50, kWidth - 1, kWhite, kBlack).text, 0);
    EXPECT_EQ(Count(Draw(0), 1, kWidth - 1, kWhite, kBlack).other, 0);
    EXPECT_EQ(Count(Draw(100), 1, kWidth - 1, kRed, kAqua).other, 0);
}

// Counts the paint events that reach a widget.
class PaintCounter : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

TEST(GaugeTest, RepaintsOnlyWhenTheShownPercentageChanges) {
    Gauge gauge;
    gauge.resize(kWidth, kHeight);
    gauge.SetProgress(100);
    gauge.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gauge, 30000));
    QTest::qWait(50);
    PaintCounter counter;
    gauge.installEventFilter(&counter);

    gauge.SetProgress(100);
    gauge.SetProgress(180); // clamped to the 100 shown already
    QTest::qWait(100);
    EXPECT_EQ(counter.paints, 0);

    gauge.SetProgress(42);
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 30000));
    gauge.removeEventFilter(&counter);
}

} // namespace

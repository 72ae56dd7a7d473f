// SPDX-License-Identifier: GPL-3.0-or-later
// The icons the desktop shows for the game are the program's own 32 x 32 picture, each enlarged by a whole
// factor without any blending.
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace {

struct IconSize {
    int size;
};

class ProgramIconTest : public testing::TestWithParam<IconSize> {};

TEST_P(ProgramIconTest, IsTheProgramPictureEnlargedPixelForPixel) {
    const QImage picture(QString::fromUtf8(KORVELAN_ICON_SOURCE));
    ASSERT_FALSE(picture.isNull());
    ASSERT_EQ(picture.size(), QSize(32, 32));
    const int size = GetParam().size;
    const QString path =
        QString::fromUtf8(KORVELAN_ICON_DIR) + QStringLiteral("/%1x%1/korvelan.png").arg(size);
    const QImage icon(path);
    ASSERT_FALSE(icon.isNull()) << path.toStdString();
    ASSERT_EQ(icon.size(), QSize(size, size));

    const int factor = size / 32;
    int differing = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (icon.pixel(x, y) != picture.pixel(x / factor, y / factor)) {
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0) << "pixels of the " << size << "x" << size << " icon unlike the picture";
}

INSTANTIATE_TEST_SUITE_P(HicolorSizes, ProgramIconTest,
                         testing::Values(IconSize{32}, IconSize{64}, IconSize{128}, IconSize{256}),
                         [](const testing::TestParamInfo<IconSize>& paramInfo) {
                             return "Size" + std::to_string(paramInfo.param.size);
                         });

} // namespace

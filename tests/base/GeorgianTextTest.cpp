// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/GeorgianText.h"

#include <gtest/gtest.h>

using namespace base;

TEST(GeorgianText, LettersMapToTheirBytesBothWays) {
    EXPECT_EQ(Utf8ToGeorgian("აბგდ"), "\xC0\xC1\xC2\xC3");
    EXPECT_EQ(GeorgianToUtf8("\xC0\xC1\xC2\xC3"), "აბგდ");
    const std::string phrase = "ახალი თამაში 20.000";
    EXPECT_EQ(GeorgianToUtf8(Utf8ToGeorgian(phrase)), phrase);
    EXPECT_EQ(Utf8ToGeorgian("Name"), "Name");
}

TEST(GeorgianText, CharactersWithoutAByteBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToGeorgian("a№b"), "a?b");
    EXPECT_EQ(Utf8ToGeorgian("Ж"), "?");
    EXPECT_EQ(Utf8ToGeorgian(std::string("x\xFFy", 3)), "x?y"); // not UTF-8 at all
    EXPECT_FALSE(FitsGeorgian("№"));
    EXPECT_TRUE(FitsGeorgian("საქართველო — „დიახ“"));
}

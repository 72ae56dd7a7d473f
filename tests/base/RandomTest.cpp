// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Random.h"

#include <gtest/gtest.h>

#include <array>

TEST(RandomGenerator, SeededSequenceIsPinned) {
    // A seeded game must replay the same on every machine and library: the first draws of seed 42 are fixed.
    base::Random random(42);
    std::vector<int> draws;
    for (int i = 0; i < 12; ++i) {
        draws.push_back(random.Draw(5));
    }
    const std::vector<int> golden = {2, 2, 1, 4, 1, 0, 0, 4, 0, 3, 3, 4};
    EXPECT_EQ(draws, golden);
}

TEST(RandomGenerator, DrawsAreUniformInRange) {
    base::Random random(7);
    std::array<int, 5> hits{};
    const int rounds = 50000;
    for (int i = 0; i < rounds; ++i) {
        const int r = random.Draw(5);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 5);
        ++hits[std::size_t(r)];
    }
    double chi = 0;
    for (int h : hits) {
        chi += (h - rounds / 5.0) * (h - rounds / 5.0) / (rounds / 5.0);
    }
    EXPECT_LT(chi, 18.5); // p = 0.001 at 4 degrees of freedom
    EXPECT_EQ(random.Draw(1), 0);
    EXPECT_EQ(random.Draw(0), 0);
}

TEST(RandomGenerator, RandomizeReseeds) {
    base::Random a(1);
    base::Random b(1);
    b.Randomize();
    int differ = 0;
    for (int i = 0; i < 20; ++i) {
        differ += a.Draw(1000000) != b.Draw(1000000);
    }
    EXPECT_GT(differ, 0);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <random>

namespace base {

// The program's one random generator. Draws are uniform and depend only on the seed, on every standard
// library, so a seeded game replays exactly.
class Random {
  public:
    explicit Random(std::uint32_t seed = 0) { Seed(seed); }

    // Reseeds from the local time of day, to the millisecond.
    void Randomize();

    void Seed(std::uint32_t seed) { engine_.seed(seed); }

    // A uniform integer from 0 to n - 1. Requires n >= 1; n <= 0 yields 0.
    std::int32_t Draw(std::int32_t n);

  private:
    std::mt19937 engine_;
};

} // namespace base

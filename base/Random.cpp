// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Random.h"

#include <chrono>
#include <ctime>

namespace base {

void Random::Randomize() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    Seed(static_cast<std::uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + ms));
}

std::int32_t Random::Draw(std::int32_t n) {
    if (n <= 1) {
        return 0;
    }
    // Rejection keeps every value equally likely; std::uniform_int_distribution would, but its results differ
    // between standard libraries.
    const std::uint32_t range = static_cast<std::uint32_t>(n);
    const std::uint32_t limit = UINT32_MAX - (UINT32_MAX % range + 1) % range;
    std::uint32_t x;
    do {
        x = static_cast<std::uint32_t>(engine_());
    } while (x > limit);
    return static_cast<std::int32_t>(x % range);
}

} // namespace base

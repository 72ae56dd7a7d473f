// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quizdata/QuestionPool.h"

#include <string>

namespace crashtest {

// What the crash writer's round k writes, and what the test expects of it. Round 0 is the files as the test
// lays them out before the writer starts.

// The register of round k: UsedCount k and a set of marks whose size varies from round to round, up to
// several buffers' worth.
inline void MarkRound(quizdata::QuestionPool& pool, int k) {
    pool.ClearUsedRegister();
    const int last = 1000 + (k % 5) * 1000;
    for (int n = 1; n <= last; ++n) {
        pool.UsedFlags[static_cast<std::size_t>(n)] = (n + k) % 3 == 0;
    }
    pool.UsedCount = k;
}

inline std::string RegisterOfRound(int k) {
    quizdata::QuestionPool pool;
    MarkRound(pool, k);
    std::string text = std::to_string(k) + "\r\n";
    for (int n = 1; n <= quizdata::QuestionPool::BankSize; ++n) {
        if (pool.UsedFlags[static_cast<std::size_t>(n)]) {
            text += std::to_string(n) + "\r\n";
        }
    }
    return text;
}

// The result recorded in round k: names long enough that the table takes a few buffers.
inline std::string NameOfRound(int k) {
    // Appended, not "p" + ...: GCC 12 at -O3 wrongly reports -Wrestrict for a literal plus a string.
    std::string name = "p";
    name += std::to_string(k);
    name.append(static_cast<std::size_t>(k % 4) * 400, 'x');
    return name;
}
inline int LevelOfRound(int k) {
    return 1 + k % 15;
}

} // namespace crashtest

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WorkingDirectory.h"

#include <string>

namespace testsupport {

// The six lines of question n: texts "Q<n>", "A<n>.1".."A<n>.4" and the correct-answer line.
inline std::string Block(int n, const std::string& correct) {
    const std::string id = std::to_string(n);
    return "Q" + id + "\r\nA" + id + ".1\r\nA" + id + ".2\r\nA" + id + ".3\r\nA" + id + ".4\r\n" + correct +
           "\r\n";
}

// A "question.txt" announcing the counts given, holding `blocks` blocks (all of them by default); question
// n's right answer is (n % 4) + 1.
inline std::string PoolText(int t1, int t2, int t3, int blocks = -1) {
    std::string text = std::to_string(t1) + " " + std::to_string(t2) + " " + std::to_string(t3) + "\r\n";
    const int total = blocks >= 0 ? blocks : t1 + t2 + t3;
    for (int n = 1; n <= total; ++n) {
        text += Block(n, std::to_string(n % 4 + 1));
    }
    return text;
}

inline void WritePool(int t1, int t2, int t3) {
    WriteFile("question.txt", PoolText(t1, t2, t3));
}

// A register file: the count line, then the indices.
inline std::string RegisterText(int count, const std::vector<int>& indices) {
    std::string text = std::to_string(count) + "\r\n";
    for (int n : indices) {
        text += std::to_string(n) + "\r\n";
    }
    return text;
}

} // namespace testsupport

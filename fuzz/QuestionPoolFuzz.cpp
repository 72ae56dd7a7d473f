// SPDX-License-Identifier: GPL-3.0-or-later
// LoadQuestionPool on any "question.txt" with any "number.txt". The input is split at the first separator
// line below: the bytes before it are "question.txt", those after it "number.txt"; with no separator there is
// no register file at all. A load may fail only with the errors of the file layer; it must never mark outside
// the bank nor change "question.txt"; and after a load that succeeds, draws from every tier with questions
// end.
#include "FuzzSupport.h"

#include "base/Random.h"
#include "quizdata/Errors.h"
#include "quizdata/QuestionPool.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::EnterTemporaryWorkingDirectory(argc, argv);
    return 0;
}

namespace {

constexpr std::string_view Separator = "\n==number.txt==\n";
constexpr char QuestionFile[] = "question.txt";
constexpr char RegisterFile[] = "number.txt";

using quizdata::QuestionPool;

struct Tier {
    std::int64_t first; // bank index of its first question
    std::int64_t count;
};

Tier TierOf(const QuestionPool& pool, int tier) {
    switch (tier) {
    case 1:
        return {1, pool.Tier1Count};
    case 2:
        return {1 + std::int64_t{pool.Tier1Count}, pool.Tier2Count};
    default:
        return {1 + std::int64_t{pool.Tier1Count} + pool.Tier2Count, pool.Tier3Count};
    }
}

void CheckRegisterShape(const QuestionPool& pool) {
    FUZZ_CHECK(pool.QuestionBank.size() == QuestionPool::BankSize + 1);
    FUZZ_CHECK(pool.UsedFlags.size() == QuestionPool::BankSize + 1);
    FUZZ_CHECK(!pool.UsedFlags[0]); // index 0 is outside the register
}

// Puts a pool back into the state of a freshly constructed one. Constructing two pools per input costs more
// than the rest of the run (each is a large allocation that the sanitizer maps and unmaps), and a reset that
// leaves nothing behind keeps every input reproducible on its own. Mirrors the fields of QuestionPool.
QuestionPool& Fresh(QuestionPool& pool) {
    std::fill(pool.QuestionBank.begin(), pool.QuestionBank.end(), quizdata::questions{});
    std::fill(pool.UsedFlags.begin(), pool.UsedFlags.end(), false);
    pool.Tier1Count = pool.Tier2Count = pool.Tier3Count = 0;
    pool.UsedCount = 0;
    pool.DrawDone = false;
    return pool;
}

int MarkCount(const QuestionPool& pool) {
    int marks = 0;
    for (bool used : pool.UsedFlags) {
        marks += used ? 1 : 0;
    }
    return marks;
}

// Draws from one tier a few times: each draw ends, returns an index of the tier, and takes an unmarked one
// unless the whole tier was marked (which starts the tier over).
void CheckDraws(QuestionPool& pool, int tier, base::Random& random) {
    const Tier t = TierOf(pool, tier);
    if (t.count <= 0) {
        return;
    }
    const int draws = static_cast<int>(std::min<std::int64_t>(t.count, 12)) + 1;
    for (int d = 0; d < draws; ++d) {
        bool tierFull = true;
        for (std::int64_t n = t.first; n < t.first + t.count && tierFull; ++n) {
            tierFull = n >= 1 && n <= QuestionPool::BankSize && pool.UsedFlags[static_cast<std::size_t>(n)];
        }
        std::int32_t drawn = 0;
        const std::int32_t usedBefore = pool.UsedCount;
        try {
            drawn = pool.DrawQuestion(tier, random);
        } catch (const quizdata::PoolError&) {
            // Allowed only for a tier that does not lie inside the bank.
            FUZZ_CHECK(t.first < 1 || t.first + t.count - 1 > QuestionPool::BankSize);
            return;
        }
        FUZZ_CHECK(drawn >= t.first && drawn < t.first + t.count);
        FUZZ_CHECK(drawn >= 1 && drawn <= QuestionPool::BankSize);
        FUZZ_CHECK(pool.UsedFlags[static_cast<std::size_t>(drawn)]);
        FUZZ_CHECK(pool.DrawDone);
        if (!tierFull) {
            FUZZ_CHECK(pool.UsedCount == usedBefore + 1);
        }
        CheckRegisterShape(pool);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find(Separator);
    const std::string questionText(input.substr(0, split));
    fuzzsupport::WriteFile(QuestionFile, questionText);
    std::remove(RegisterFile);
    std::string registerText;
    if (split != std::string_view::npos) {
        registerText = std::string(input.substr(split + Separator.size()));
        fuzzsupport::WriteFile(RegisterFile, registerText);
    }

    static QuestionPool reused;
    QuestionPool& pool = Fresh(reused);
    bool loaded = false;
    try {
        pool.LoadQuestionPool();
        loaded = true;
    } catch (const quizdata::FileError& e) {
        // A malformed count or index (106), or no register file (2); nothing else can fail on a readable
        // file.
        FUZZ_CHECK(e.Code == quizdata::filecode::InvalidNumericInput ||
                   (e.Code == quizdata::filecode::FileNotFound && split == std::string_view::npos));
    } catch (const quizdata::ConversionError&) {
        // A correct-answer line that is not an integer.
    }
    CheckRegisterShape(pool);

    std::string after;
    FUZZ_CHECK(fuzzsupport::ReadFile(QuestionFile, after) && after == questionText);
    if (split == std::string_view::npos) {
        FUZZ_CHECK(!fuzzsupport::Exists(RegisterFile)); // a missing register is not created by the load
    } else {
        // The register is only ever rewritten by the reset rule, as the single line "0".
        FUZZ_CHECK(fuzzsupport::ReadFile(RegisterFile, after));
        FUZZ_CHECK(after == registerText || after == "0\r\n");
    }
    if (!loaded) {
        return 0;
    }

    // What is loaded fits the bank.
    std::int64_t total = 0;
    for (std::int32_t count : {pool.Tier1Count, pool.Tier2Count, pool.Tier3Count}) {
        total += count;
    }
    FUZZ_CHECK(total <= QuestionPool::BankSize);
    FUZZ_CHECK(pool.UsedCount >= 0 || MarkCount(pool) == 0);

    // A saved register loads back with the same marks, as long as its count is the number of marks and the
    // reset rule does not apply.
    const std::vector<bool> marks = pool.UsedFlags;
    if (pool.UsedCount == MarkCount(pool) && quizdata::Difference32(pool.Tier3Count, pool.UsedCount) >= 5) {
        pool.SaveUsedRegister();
        static QuestionPool reusedAgain;
        QuestionPool& again = Fresh(reusedAgain);
        again.LoadQuestionPool();
        FUZZ_CHECK(again.UsedFlags == marks);
        FUZZ_CHECK(again.UsedCount == pool.UsedCount);
    }

    base::Random random(static_cast<std::uint32_t>(size));
    for (int tier = 1; tier <= 3; ++tier) {
        CheckDraws(pool, tier, random);
    }
    return 0;
}

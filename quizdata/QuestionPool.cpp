// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizdata/QuestionPool.h"

#include "base/FileNames.h"
#include "quizdata/Errors.h"
#include "quizdata/TextFile.h"

#include <algorithm>

namespace quizdata {
namespace {

constexpr const char* QuestionFile = "question.txt";
constexpr const char* RegisterReadName = "number.txt";
constexpr const char* RegisterWriteName = "Number.txt";

} // namespace

std::int32_t Difference32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

QuestionPool::QuestionPool() : QuestionBank(BankSize + 1), UsedFlags(BankSize + 1, false) {}

void QuestionPool::LoadQuestionPool() {
    std::fill(QuestionBank.begin(), QuestionBank.end(), questions{});
    Tier1Count = Tier2Count = Tier3Count = 0;
    std::fill(UsedFlags.begin(), UsedFlags.end(), false);
    UsedCount = 0;
    registerUnread_ = true;
    registerEntry_.clear();

    TextFile f;
    f.OpenForReading(QuestionFile);
    Tier1Count = f.ReadInteger();
    Tier2Count = f.ReadInteger();
    Tier3Count = f.ReadInteger();
    f.SkipLine();

    // The bank holds 5000: cut the surplus from the last tiers, so the counts describe what is loaded.
    std::int64_t surplus = std::int64_t{Tier1Count} + Tier2Count + Tier3Count - BankSize;
    for (std::int32_t* count : {&Tier3Count, &Tier2Count, &Tier1Count}) {
        if (surplus <= 0) {
            break;
        }
        const std::int64_t cut = std::min<std::int64_t>(surplus, std::max(*count, 0));
        *count -= static_cast<std::int32_t>(cut);
        surplus -= cut;
    }
    const std::int64_t total = std::int64_t{Tier1Count} + Tier2Count + Tier3Count;
    for (std::int64_t n = 1; n <= total && n <= BankSize; ++n) {
        questions& q = QuestionBank[static_cast<std::size_t>(n)];
        for (std::string* text : {&q.Question, &q.Answer1, &q.Answer2, &q.Answer3, &q.Answer4}) {
            *text = f.ReadLine();
            f.SkipLine();
        }
        const std::string correct = f.ReadLine();
        f.SkipLine();
        q.Correct = static_cast<std::uint8_t>(TextToInteger(correct));
    }
    f.CloseFile();

    // Where several spellings of the name stand side by side, the one read is the one written back.
    registerUnread_ = false;
    const base::ResolvedName entry = base::ResolveFileName(RegisterReadName);
    if (entry.status == base::ResolvedName::Status::Found) {
        registerEntry_ = entry.path;
    }
    const std::string name = registerEntry_.empty() ? std::string(RegisterReadName) : registerEntry_;
    f.OpenForReading(name);
    UsedCount = f.ReadInteger();
    f.SkipLine();
    if (Difference32(Tier3Count, UsedCount) < 5) {
        f.OpenForWriting(name);
        f.WriteChar('0');
        f.EndLine();
        UsedCount = 0;
        f.OpenForReading(name);
    }
    // Past the end every read yields 0, which marks nothing: stop there rather than count to a huge
    // UsedCount.
    for (std::int32_t i = 0; i < UsedCount && !f.AtEndOfFile(); ++i) {
        const std::int32_t n = f.ReadInteger();
        f.SkipLine();
        // Indices outside the bank (the 0 read past a short file among them) mark nothing.
        if (n >= 1 && n <= BankSize) {
            UsedFlags[static_cast<std::size_t>(n)] = true;
        }
    }
    f.CloseFile();
}

void QuestionPool::SaveUsedRegister() {
    if (registerUnread_) {
        return;
    }
    TextFile f;
    f.OpenForWriting(registerEntry_.empty() ? RegisterWriteName : registerEntry_);
    f.WriteInteger(UsedCount);
    f.EndLine();
    for (std::int32_t n = 1; n <= BankSize; ++n) {
        if (UsedFlags[static_cast<std::size_t>(n)]) {
            f.WriteInteger(n);
            f.EndLine();
        }
    }
    f.CloseFile();
}

void QuestionPool::ClearUsedRegister() {
    std::fill(UsedFlags.begin(), UsedFlags.end(), false);
    UsedCount = 0;
}

bool QuestionPool::RegisterRunsLow() const {
    return Difference32(Tier3Count, UsedCount) < 15;
}

std::int32_t QuestionPool::DrawQuestion(int tier, base::Random& random) {
    std::int64_t offset = 0;
    std::int64_t count = 0;
    switch (tier) {
    case 1:
        count = Tier1Count;
        break;
    case 2:
        offset = Tier1Count;
        count = Tier2Count;
        break;
    case 3:
        offset = std::int64_t{Tier1Count} + Tier2Count;
        count = Tier3Count;
        break;
    default:
        throw PoolError("There is no question tier " + std::to_string(tier));
    }
    if (count <= 0) {
        throw PoolError("Question tier " + std::to_string(tier) + " holds no questions");
    }
    if (offset < 0 || offset + count > BankSize) {
        throw PoolError("Question tier " + std::to_string(tier) + " lies outside the question bank");
    }
    const auto first = static_cast<std::size_t>(offset + 1);
    const auto last = static_cast<std::size_t>(offset + count);

    // Every question of the tier asked: start the tier over rather than search forever.
    if (std::all_of(UsedFlags.begin() + static_cast<std::ptrdiff_t>(first),
                    UsedFlags.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                    [](bool used) { return used; })) {
        std::fill(UsedFlags.begin() + static_cast<std::ptrdiff_t>(first),
                  UsedFlags.begin() + static_cast<std::ptrdiff_t>(last) + 1, false);
        UsedCount = static_cast<std::int32_t>(std::max<std::int64_t>(0, std::int64_t{UsedCount} - count));
    }

    DrawDone = false;
    std::int32_t chosen = 0;
    while (!DrawDone) {
        chosen = static_cast<std::int32_t>(offset) + random.Draw(static_cast<std::int32_t>(count)) + 1;
        if (!UsedFlags[static_cast<std::size_t>(chosen)]) {
            UsedFlags[static_cast<std::size_t>(chosen)] = true;
            DrawDone = true;
            ++UsedCount;
        }
    }
    return chosen;
}

} // namespace quizdata

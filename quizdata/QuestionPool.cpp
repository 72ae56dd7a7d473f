// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizdata/QuestionPool.h"

#include "base/FileNames.h"
#include "quizdata/Errors.h"
#include "quizdata/FilePlace.h"
#include "quizdata/TextFile.h"

#include <algorithm>

namespace quizdata {
namespace {

constexpr const char* QuestionFile = "question.txt";
constexpr const char* RegisterReadName = "number.txt";
constexpr const char* RegisterWriteName = "Number.txt";
constexpr const char* ResultsFile = "results.txt";
// A full register is 5001 short lines, some 30 KB; reading stops well past that, whatever the file holds.
constexpr std::uint64_t RegisterReadLimit = 1 << 20;

// The hidden new files that killed writes of a file left beside it, removed under the folder's lock.
void RemoveLeftoversOf(const char* name) {
    const FilePlace place = PlaceOf(name);
    if (place.err == 0) {
        const FolderLock lock(place.folder);
        RemoveLeftovers(place);
    }
}

} // namespace

std::int32_t Difference32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

QuestionPool::QuestionPool()
    : QuestionBank(BankSize + 1),
      UsedFlags(BankSize + 1, false), lastKnown_{std::vector<bool>(BankSize + 1, false), 0} {}

void QuestionPool::LoadQuestionPool() {
    std::fill(QuestionBank.begin(), QuestionBank.end(), questions{});
    Tier1Count = Tier2Count = Tier3Count = 0;
    std::fill(UsedFlags.begin(), UsedFlags.end(), false);
    UsedCount = 0;
    registerUnread_ = true;
    registerReached_ = false;
    registerEntry_.clear();
    lastKnown_ = Register{std::vector<bool>(BankSize + 1, false), 0};
    RemoveLeftoversOf(RegisterReadName);
    RemoveLeftoversOf(ResultsFile);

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
    registerReached_ = true;
    const base::ResolvedName entry = base::ResolveFileName(RegisterReadName);
    if (entry.status == base::ResolvedName::Status::Found) {
        registerEntry_ = entry.path;
    }
    const std::string name = registerEntry_.empty() ? std::string(RegisterReadName) : registerEntry_;
    // What the load stores, even when it fails part way, is what this run knows of the disk.
    struct RememberOnExit {
        QuestionPool& pool;
        ~RememberOnExit() { pool.Remember(); }
    } remember{*this};
    f.OpenForReading(name, RegisterReadLimit);
    UsedCount = f.ReadInteger();
    f.SkipLine();
    if (Difference32(Tier3Count, UsedCount) < 5) {
        const FolderLock lock(PlaceOf(name).folder);
        f.OpenForWriting(name);
        f.WriteChar('0');
        f.EndLine();
        UsedCount = 0;
        f.OpenForReading(name, RegisterReadLimit);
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

void QuestionPool::Remember() {
    lastKnown_.marks = UsedFlags;
    lastKnown_.count = UsedCount;
}

bool QuestionPool::ReadSavedRegister(const std::string& name, Register& saved) const {
    saved = Register{std::vector<bool>(BankSize + 1, false), 0};
    try {
        TextFile f;
        f.OpenForReading(name, RegisterReadLimit);
        saved.count = f.ReadInteger();
        f.SkipLine();
        for (std::int32_t i = 0; i < saved.count && !f.AtEndOfFile(); ++i) {
            const std::int32_t n = f.ReadInteger();
            f.SkipLine();
            if (n >= 1 && n <= BankSize) {
                saved.marks[static_cast<std::size_t>(n)] = true;
            }
        }
        return !f.CutShort();
    } catch (const base::AppError&) {
        return false;
    }
}

void QuestionPool::SaveUsedRegister() {
    if (registerUnread_) {
        return;
    }
    const std::string name = registerEntry_.empty() ? std::string(RegisterWriteName) : registerEntry_;
    const FilePlace place = PlaceOf(name);
    const FolderLock lock(place.folder);
    Register merged;
    if (!ReadSavedRegister(name, merged)) {
        merged = lastKnown_;
    }
    // Only what this run changed since it last knew the disk is applied; whatever else the disk holds now is
    // another copy's doing and stays.
    for (std::size_t n = 1; n <= static_cast<std::size_t>(BankSize); ++n) {
        if (UsedFlags[n] != lastKnown_.marks[n]) {
            merged.marks[n] = UsedFlags[n];
        }
    }
    merged.count =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(merged.count) +
                                  static_cast<std::uint32_t>(Difference32(UsedCount, lastKnown_.count)));
    TextFile f;
    f.OpenForWriting(name);
    f.WriteInteger(merged.count);
    f.EndLine();
    for (std::int32_t n = 1; n <= BankSize; ++n) {
        if (merged.marks[static_cast<std::size_t>(n)]) {
            f.WriteInteger(n);
            f.EndLine();
        }
    }
    f.CloseFile();
    UsedFlags = merged.marks;
    UsedCount = merged.count;
    Remember();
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
    if (registerReached_) {
        try {
            SaveUsedRegister();
        } catch (const base::AppError&) {
            // The mark stays in memory; the close saves it again and tells the player what stops it.
        }
    }
    return chosen;
}

} // namespace quizdata

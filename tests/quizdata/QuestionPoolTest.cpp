// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizdata/QuestionPool.h"

#include "PoolFixtures.h"
#include "quizdata/Errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

using namespace quizdata;
using namespace testsupport;

namespace {

int Marks(const QuestionPool& pool) {
    int marks = 0;
    for (int n = 1; n <= QuestionPool::BankSize; ++n) {
        marks += pool.UsedFlags[std::size_t(n)] ? 1 : 0;
    }
    return marks;
}

int FirstMark(const QuestionPool& pool) {
    for (int n = 1; n <= QuestionPool::BankSize; ++n) {
        if (pool.UsedFlags[static_cast<std::size_t>(n)]) {
            return n;
        }
    }
    return 0;
}

std::string ErrorOf(QuestionPool& pool) {
    try {
        pool.LoadQuestionPool();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(QuestionFile, LoadsBlocksInFileOrderWithTierCounts) {
    WorkingDirectory dir;
    WritePool(3, 2, 4);
    WriteFile("number.txt", "0\r\n");
    QuestionPool pool;
    pool.LoadQuestionPool();
    EXPECT_EQ(pool.Tier1Count, 3);
    EXPECT_EQ(pool.Tier2Count, 2);
    EXPECT_EQ(pool.Tier3Count, 4);
    EXPECT_EQ(pool.QuestionBank[1].Question, "Q1");
    EXPECT_EQ(pool.QuestionBank[9].Answer4, "A9.4");
    EXPECT_EQ(pool.QuestionBank[9].Correct, 2);
    EXPECT_EQ(pool.QuestionBank[10].Question, ""); // past the last block: empty
    EXPECT_EQ(pool.QuestionBank[10].Correct, 0);
}

TEST(QuestionFile, HeaderOnOneLineOrThreeLoadsAlike) {
    WorkingDirectory dir;
    WriteFile("number.txt", "0\r\n");
    std::string threeLines = PoolText(1, 1, 1);
    threeLines.replace(0, threeLines.find("\r\n"), "\r\n1\r\n 1\r\n\t1 trailing words");
    WriteFile("question.txt", threeLines);
    QuestionPool pool;
    pool.LoadQuestionPool();
    EXPECT_EQ(pool.Tier1Count + pool.Tier2Count + pool.Tier3Count, 3);
    EXPECT_EQ(pool.QuestionBank[1].Question, "Q1");
    EXPECT_EQ(pool.QuestionBank[3].Answer1, "A3.1");
}

TEST(QuestionFile, CorrectLineKeepsTheLowEightBits) {
    const std::pair<const char*, int> cases[] = {{"2", 2}, {"258", 2}, {"-1", 255}, {" 4", 4}, {"$3", 3}};
    WorkingDirectory dir;
    WriteFile("number.txt", "0\r\n");
    for (const auto& [line, expected] : cases) {
        WriteFile("question.txt", "1 0 0\r\n" + Block(1, line));
        QuestionPool pool;
        pool.LoadQuestionPool();
        EXPECT_EQ(pool.QuestionBank[1].Correct, expected) << line;
    }
}

TEST(QuestionFileFailures, MissingFileLoadsNothingAndLeavesTheRegister) {
    WorkingDirectory dir;
    WriteFile("number.txt", RegisterText(2, {1, 2}));
    QuestionPool pool;
    EXPECT_EQ(ErrorOf(pool), "File not found");
    EXPECT_EQ(pool.Tier1Count + pool.Tier2Count + pool.Tier3Count, 0);
    EXPECT_EQ(pool.UsedCount, 0);
    EXPECT_EQ(Marks(pool), 0);
}

TEST(QuestionFileFailures, MalformedCountKeepsTheCountsReadBefore) {
    WorkingDirectory dir;
    WriteFile("number.txt", RegisterText(1, {1}));
    WriteFile("question.txt", "4 2q 3\r\n" + Block(1, "1"));
    QuestionPool pool;
    EXPECT_EQ(ErrorOf(pool), "Invalid numeric input");
    EXPECT_EQ(pool.Tier1Count, 4);
    EXPECT_EQ(pool.Tier2Count, 0);
    EXPECT_EQ(pool.UsedCount, 0); // the register is not read
}

TEST(QuestionFileFailures, MalformedCorrectLineKeepsEarlierBlocksAndTheFailingTexts) {
    WorkingDirectory dir;
    WriteFile("number.txt", RegisterText(1, {1}));
    WriteFile("question.txt", "3 0 0\r\n" + Block(1, "1") + Block(2, "x") + Block(3, "3"));
    QuestionPool pool;
    EXPECT_EQ(ErrorOf(pool), "'x' is not a valid integer value");
    EXPECT_EQ(pool.Tier1Count, 3);
    EXPECT_EQ(pool.QuestionBank[1].Correct, 1);
    EXPECT_EQ(pool.QuestionBank[2].Question, "Q2");
    EXPECT_EQ(pool.QuestionBank[2].Answer4, "A2.4");
    EXPECT_EQ(pool.QuestionBank[2].Correct, 0);
    EXPECT_EQ(pool.QuestionBank[3].Question, "");
    EXPECT_EQ(Marks(pool), 0);
}

TEST(QuestionFileFailures, FewerBlocksThanAnnouncedFailsOnAnEmptyText) {
    WorkingDirectory dir;
    WriteFile("number.txt", "0\r\n");
    WriteFile("question.txt", PoolText(2, 2, 2, 4));
    QuestionPool pool;
    EXPECT_EQ(ErrorOf(pool), "'' is not a valid integer value");
    EXPECT_EQ(pool.QuestionBank[4].Question, "Q4");
    EXPECT_EQ(pool.QuestionBank[5].Question, "");
}

TEST(QuestionFileFailures, MoreThan5000QuestionsLoadsTheFirst5000) {
    WorkingDirectory dir;
    WriteFile("number.txt", "0\r\n");
    WriteFile("question.txt", PoolText(2000, 2000, 1500, 5001));
    QuestionPool pool;
    pool.LoadQuestionPool();
    EXPECT_EQ(pool.Tier1Count, 2000);
    EXPECT_EQ(pool.Tier2Count, 2000);
    EXPECT_EQ(pool.Tier3Count, 1000); // tier 3 gives way first
    EXPECT_EQ(pool.QuestionBank[5000].Question, "Q5000");

    WriteFile("question.txt", PoolText(3000, 2500, 10, 5000));
    pool.LoadQuestionPool();
    EXPECT_EQ(pool.Tier3Count, 0);
    EXPECT_EQ(pool.Tier2Count, 2000);
    EXPECT_EQ(pool.Tier1Count, 3000);
}

TEST(RegisterFile, MissingRegisterLeavesTheBankCompleteAndNoMarks) {
    WorkingDirectory dir;
    WritePool(5, 5, 5);
    QuestionPool pool;
    EXPECT_EQ(ErrorOf(pool), "File not found");
    EXPECT_EQ(pool.QuestionBank[15].Question, "Q15");
    EXPECT_EQ(pool.UsedCount, 0);
    EXPECT_EQ(Marks(pool), 0);
}

TEST(RegisterFile, MarksIndicesSkippingOutOfRangeAndKeepingTheCount) {
    WorkingDirectory dir;
    WritePool(40, 40, 40);
    WriteFile("number.txt", RegisterText(7, {3, 3, 0, 5001, -4, 120}) /* one line short */);
    QuestionPool pool;
    pool.LoadQuestionPool();
    EXPECT_EQ(pool.UsedCount, 7); // the count line, not the marks
    EXPECT_TRUE(pool.UsedFlags[3]);
    EXPECT_TRUE(pool.UsedFlags[120]);
    EXPECT_EQ(Marks(pool), 2);
}

TEST(RegisterFile, MalformedIndexKeepsTheMarksBefore) {
    WorkingDirectory dir;
    WritePool(40, 40, 40);
    WriteFile("number.txt", "3\r\n4\r\nfive\r\n6\r\n");
    QuestionPool pool;
    EXPECT_EQ(ErrorOf(pool), "Invalid numeric input");
    EXPECT_EQ(pool.UsedCount, 3);
    EXPECT_TRUE(pool.UsedFlags[4]);
    EXPECT_FALSE(pool.UsedFlags[6]);
}

TEST(RegisterFile, ResetRuleAtLoadAroundItsBoundary) {
    // Tier3Count 100: a count of 96 leaves fewer than 5 and rewrites the file; 95 stays.
    WorkingDirectory dir;
    WritePool(100, 100, 100);
    std::vector<int> indices;
    for (int n = 1; n <= 96; ++n) {
        indices.push_back(n);
    }
    WriteFile("number.txt", RegisterText(96, indices));
    QuestionPool pool;
    pool.LoadQuestionPool();
    EXPECT_EQ(pool.UsedCount, 0);
    EXPECT_EQ(Marks(pool), 0);
    EXPECT_EQ(ReadFile("number.txt"), "0\r\n");

    indices.pop_back();
    WriteFile("number.txt", RegisterText(95, indices));
    pool.LoadQuestionPool();
    EXPECT_EQ(pool.UsedCount, 95);
    EXPECT_EQ(Marks(pool), 95);
    EXPECT_EQ(ReadFile("number.txt"), RegisterText(95, indices));
}

TEST(RegisterFile, HugeCountPastTheEndEndsPromptly) {
    WorkingDirectory dir;
    std::string text = "-2000000000 10 2000000000\r\n";
    for (int n = 1; n <= 10; ++n) {
        text += Block(n, "1");
    }
    WriteFile("question.txt", text);
    WriteFile("number.txt", "1999999000\r\n1\r\n");
    QuestionPool pool;
    EXPECT_NO_THROW(pool.LoadQuestionPool());
    EXPECT_TRUE(pool.UsedFlags[1]);
}

TEST(NewGameRule, ClearsWhenFewerThan15Remain) {
    struct Case {
        int tier3, used;
        bool clears;
    };
    const Case cases[] = {{100, 86, true}, {100, 85, false}, {14, 0, true},
                          {15, 0, false},  {10, -5, false},  {-2147483600, 100, false}};
    for (const Case& c : cases) {
        QuestionPool pool;
        pool.Tier3Count = c.tier3;
        pool.UsedCount = c.used;
        EXPECT_EQ(pool.RegisterRunsLow(), c.clears) << c.tier3 << " " << c.used;
    }
    QuestionPool pool;
    pool.UsedFlags[7] = true;
    pool.UsedCount = 1;
    pool.ClearUsedRegister();
    EXPECT_EQ(pool.UsedCount, 0);
    EXPECT_EQ(Marks(pool), 0);
}

TEST(SavedRegister, CountThenMarkedIndicesAscending) {
    WorkingDirectory dir;
    WritePool(30, 30, 30);
    WriteFile("number.txt", "0\r\n");
    QuestionPool pool;
    pool.LoadQuestionPool();
    base::Random random(5);
    std::vector<int> drawn;
    for (int tier : {3, 1, 2, 1, 3}) {
        drawn.push_back(pool.DrawQuestion(tier, random));
    }
    pool.SaveUsedRegister();
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(ReadFile("number.txt"), RegisterText(5, drawn));

    QuestionPool again;
    again.LoadQuestionPool();
    EXPECT_EQ(again.UsedCount, 5);
    for (int n : drawn) {
        EXPECT_TRUE(again.UsedFlags[std::size_t(n)]);
    }
}

TEST(Draw, StaysInItsTierAndNeverRepeatsUntilTheTierIsSpent) {
    QuestionPool pool;
    pool.Tier1Count = 6;
    pool.Tier2Count = 5;
    pool.Tier3Count = 7;
    base::Random random(11);
    const std::pair<int, int> ranges[] = {{1, 6}, {7, 11}, {12, 18}};
    for (int tier = 1; tier <= 3; ++tier) {
        const auto [first, last] = ranges[tier - 1];
        std::set<int> seen;
        for (int i = first; i <= last; ++i) {
            const int n = pool.DrawQuestion(tier, random);
            EXPECT_GE(n, first);
            EXPECT_LE(n, last);
            EXPECT_TRUE(seen.insert(n).second) << "question " << n << " drawn twice";
        }
        // Every question of the tier is marked: the next draw starts the tier over and still ends.
        const int before = pool.UsedCount;
        const int n = pool.DrawQuestion(tier, random);
        EXPECT_GE(n, first);
        EXPECT_LE(n, last);
        EXPECT_EQ(pool.UsedCount, before - (last - first + 1) + 1);
    }
}

TEST(Draw, EveryUnmarkedQuestionEquallyLikely) {
    QuestionPool pool;
    pool.Tier1Count = 4;
    base::Random random(2024);
    std::array<int, 5> hits{};
    const int rounds = 8000;
    for (int i = 0; i < rounds; ++i) {
        pool.UsedFlags[2] = true; // one question stays marked
        pool.UsedFlags[1] = pool.UsedFlags[3] = pool.UsedFlags[4] = false;
        ++hits[std::size_t(pool.DrawQuestion(1, random))];
    }
    EXPECT_EQ(hits[2], 0);
    for (int n : {1, 3, 4}) {
        EXPECT_NEAR(hits[std::size_t(n)], rounds / 3, rounds / 30) << n;
    }
}

TEST(Draw, ImpossibleTiersRaiseAClearError) {
    QuestionPool pool;
    pool.Tier1Count = 5;
    pool.Tier2Count = 0;
    pool.Tier3Count = -3;
    base::Random random(1);
    const std::pair<int, const char*> cases[] = {
        {2, "Question tier 2 holds no questions"},
        {3, "Question tier 3 holds no questions"},
        {4, "There is no question tier 4"},
    };
    for (const auto& [tier, message] : cases) {
        try {
            pool.DrawQuestion(tier, random);
            ADD_FAILURE() << tier;
        } catch (const PoolError& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
    pool.Tier1Count = -10;
    pool.Tier2Count = 5;
    EXPECT_THROW(pool.DrawQuestion(2, random), PoolError); // would index below the bank
}

// Several spellings of the register's name side by side: the marks read are the marks written back, so they
// carry over from run to run; the others are left alone.
TEST(SavedRegister, GoesBackToTheEntryItWasReadFromWhateverSpellingsStandBeside) {
    struct Case {
        std::vector<std::string> entries; // each holds a register of its own: its own single mark
        std::string read;                 // the entry whose mark is loaded ("" none)
        std::string written;              // the entry the save writes
    };
    const Case cases[] = {
        {{"number.txt", "Number.txt"}, "number.txt", "number.txt"},
        {{"Number.txt", "NUMBER.TXT"}, "NUMBER.TXT", "NUMBER.TXT"}, // no exact name: the first in name order
        {{"number.txt", "Number.txt", "NUMBER.TXT"}, "number.txt", "number.txt"},
        {{"NUMBER.TXT"}, "NUMBER.TXT", "NUMBER.TXT"},
        {{}, "", "Number.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written + " among " + std::to_string(c.entries.size()));
        WorkingDirectory dir;
        WritePool(30, 30, 30);
        std::map<std::string, std::string> before;
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            before[c.entries[i]] = RegisterText(1, {static_cast<int>(i) + 1});
            WriteFile(c.entries[i], before[c.entries[i]]);
        }
        QuestionPool pool;
        try {
            pool.LoadQuestionPool();
        } catch (const FileError&) {
            EXPECT_EQ(c.read, ""); // no register at all
        }
        if (!c.read.empty()) {
            EXPECT_EQ(Marks(pool), 1);
            EXPECT_EQ(before[c.read], RegisterText(1, {FirstMark(pool)}));
        }
        pool.UsedFlags[30] = true; // this run's question
        ++pool.UsedCount;
        pool.SaveUsedRegister();
        for (const auto& e : std::filesystem::directory_iterator(".")) {
            const std::string name = e.path().filename().string();
            if (name == c.written) {
                EXPECT_NE(ReadFile(name).find("30\r\n"), std::string::npos) << name;
            } else if (name != "question.txt") {
                EXPECT_EQ(ReadFile(name), before[name]) << name << " was changed";
            }
        }
        EXPECT_TRUE(std::filesystem::exists(c.written));
    }
}

// A question pool that fails to load never reaches the register: its marks were never read, so the close
// must not overwrite them with this run's alone. Once a load reaches it again, it is saved again.
TEST(SavedRegister, NotWrittenWhenTheLoadStoppedBeforeTheRegister) {
    WorkingDirectory dir;
    const std::string marks = RegisterText(3, {2, 5, 41});
    WriteFile("number.txt", marks);
    for (const std::string& broken : {PoolText(20, 20, 40, 30), std::string("zz\r\n")}) {
        WriteFile("question.txt", broken);
        QuestionPool pool;
        EXPECT_THROW(pool.LoadQuestionPool(), std::exception);
        pool.UsedFlags[7] = true;
        pool.UsedCount = 1;
        pool.SaveUsedRegister();
        EXPECT_EQ(ReadFile("number.txt"), marks);
    }
    std::filesystem::remove("question.txt");
    QuestionPool missing;
    EXPECT_THROW(missing.LoadQuestionPool(), FileError);
    missing.SaveUsedRegister();
    EXPECT_EQ(ReadFile("number.txt"), marks);

    WritePool(20, 20, 40);
    QuestionPool pool;
    pool.LoadQuestionPool();
    pool.UsedFlags[7] = true;
    ++pool.UsedCount;
    pool.SaveUsedRegister();
    EXPECT_EQ(ReadFile("number.txt"), RegisterText(4, {2, 5, 7, 41}));
}

// The register is on the disk as soon as a question is drawn, so a run that never reaches its close (a
// logout, a signal, a lost display) still has its questions marked.
TEST(SavedRegister, EveryDrawIsOnTheDiskBeforeAnyClose) {
    WorkingDirectory dir;
    WritePool(20, 20, 40);
    WriteFile("number.txt", RegisterText(3, {2, 5, 41}));
    QuestionPool pool;
    pool.LoadQuestionPool();
    base::Random random(9);
    std::vector<int> marks = {2, 5, 41};
    for (int tier : {1, 1, 2, 3}) {
        marks.push_back(pool.DrawQuestion(tier, random));
        std::vector<int> sorted = marks;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(ReadFile("number.txt"), RegisterText(static_cast<int>(marks.size()), sorted));
    }
    // The new game's clear reaches the disk with the next draw.
    pool.ClearUsedRegister();
    const int first = pool.DrawQuestion(1, random);
    EXPECT_EQ(ReadFile("number.txt"), RegisterText(1, {first}));

    // A draw whose save fails keeps its mark for the close, which reports the fault.
    std::filesystem::remove("number.txt");
    std::filesystem::create_directory("number.txt");
    const int second = pool.DrawQuestion(1, random);
    EXPECT_TRUE(pool.UsedFlags[std::size_t(second)]);
    EXPECT_THROW(pool.SaveUsedRegister(), FileError);
}

// Two copies of the game on one folder: each save merges with what the other saved, so no mark is lost and
// a clear by one takes away only the marks it had seen.
TEST(SavedRegister, TwoCopiesOnOneFolderKeepEveryMark) {
    WorkingDirectory dir;
    WritePool(30, 30, 30);
    WriteFile("number.txt", RegisterText(2, {7, 61}));
    QuestionPool a;
    QuestionPool b;
    a.LoadQuestionPool();
    b.LoadQuestionPool();
    base::Random random(3);
    std::set<int> drawn = {7, 61};
    for (int round = 0; round < 3; ++round) {
        drawn.insert(a.DrawQuestion(1, random));
        drawn.insert(b.DrawQuestion(2, random));
    }
    b.SaveUsedRegister();
    a.SaveUsedRegister(); // the copy that closes last keeps the other's marks
    EXPECT_EQ(ReadFile("number.txt"), RegisterText(8, {drawn.begin(), drawn.end()}));
    // Each copy now knows the other's marks too, and draws none of them again.
    EXPECT_EQ(Marks(a), 8);
    EXPECT_EQ(Marks(b), 8);

    b.ClearUsedRegister();
    drawn = {a.DrawQuestion(3, random), b.DrawQuestion(3, random)};
    EXPECT_EQ(ReadFile("number.txt"), RegisterText(2, {drawn.begin(), drawn.end()}));
}

// A killed write leaves its hidden new file behind; the next start removes those of the register and of the
// results table, and nothing that only looks like them.
TEST(RegisterFile, HiddenFilesLeftByKilledWritesAreRemovedAtTheNextStart) {
    WorkingDirectory dir;
    WritePool(20, 20, 40);
    WriteFile("number.txt", RegisterText(1, {2}));
    WriteFile("results.txt", "");
    const std::vector<std::string> leftovers = {".number.txt.ab12cd", ".results.txt.000000",
                                                ".number.txt.zzzzzz"};
    const std::vector<std::string> others = {
        ".number.txt.ab12c",   ".number.txt.ab12cde",
        ".number.txt.AB12CD",  ".question.txt.ab12cd",
        "number.txt.ab12cd",   ".Number.txt.ab12cd",
        ".results.txt.ab-2cd", ".results.txt.damaged-20270101-000000",
    };
    for (const auto& name : leftovers) {
        WriteFile(name, "half a write");
    }
    for (const auto& name : others) {
        WriteFile(name, "someone else's");
    }
    std::filesystem::create_directory(".results.txt.folder");
    QuestionPool pool;
    pool.LoadQuestionPool();
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(".")) {
        names.insert(e.path().filename().string());
    }
    std::set<std::string> expected(others.begin(), others.end());
    expected.insert({"question.txt", "number.txt", "results.txt", ".results.txt.folder"});
    EXPECT_EQ(names, expected);
    EXPECT_EQ(pool.UsedCount, 1);
}

// Two copies drawing at the same moment, each draw saved at once: every save merges under the folder's lock,
// so the register ends with the marks of both.
TEST(SavedRegister, TwoCopiesDrawingAtOnceKeepEveryMark) {
    WorkingDirectory dir;
    WritePool(60, 60, 60);
    WriteFile("number.txt", "0\r\n");
    // Each copy reports its draws through a file of its own.
    const int played = RunAtOnce(2, [](int copy) {
        QuestionPool pool;
        pool.LoadQuestionPool();
        base::Random random(static_cast<std::uint32_t>(copy + 1));
        std::string drawn;
        for (int k = 0; k < 20; ++k) {
            drawn += std::to_string(pool.DrawQuestion(copy + 1, random)) + "\r\n";
        }
        WriteFile("drawn" + std::to_string(copy), drawn);
        return 0;
    });
    ASSERT_EQ(played, 2);
    std::vector<int> expected;
    for (const char* name : {"drawn0", "drawn1"}) {
        const std::string text = ReadFile(name);
        for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
            expected.push_back(std::stoi(text.substr(at, end - at)));
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ReadFile("number.txt"), RegisterText(40, expected));
}

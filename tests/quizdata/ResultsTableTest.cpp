// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizdata/ResultsTable.h"

#include "WorkingDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace quizdata;
using namespace testsupport;

namespace {

std::string TableText(const std::vector<ResultEntry>& entries) {
    std::string text;
    for (const ResultEntry& e : entries) {
        text += std::to_string(e.level) + "\r\n" + e.name + "\r\n";
    }
    return text;
}

std::vector<ResultEntry> ReadTable() {
    TextFile f;
    f.OpenForReading("results.txt");
    std::vector<ResultEntry> table;
    for (int i = 0; i < ResultRows; ++i) {
        table.push_back(ReadResultEntry(f));
    }
    f.CloseFile();
    return table;
}

std::vector<int> Levels(const std::vector<ResultEntry>& table) {
    std::vector<int> levels;
    for (const ResultEntry& e : table) {
        levels.push_back(e.level);
    }
    return levels;
}

} // namespace

TEST(PrizeTexts, EveryLevelAndBeyond) {
    const char* expected[] = {"00.000  ", "20  ",    "30  ",     "40  ",    "50  ",    "100  ",
                              "200  ",    "400  ",   "800  ",    "1.200  ", "1.500  ", "3.000  ",
                              "4.000  ",  "8.000  ", "15.000  ", "20.000  "};
    for (int level = 0; level <= 15; ++level) {
        EXPECT_EQ(PrizeText(static_cast<std::uint8_t>(level)), expected[level]);
    }
    EXPECT_EQ(PrizeText(16), "16  ");
    EXPECT_EQ(PrizeText(255), "255  ");
    EXPECT_EQ(ResultLine(0, "nino"), "00.000  nino");
    EXPECT_EQ(ResultLine(15, ""), "20.000  ");
}

TEST(Ranking, NewResultGoesBeforeTheFirstStrictlyLowerLevel) {
    struct Case {
        const char* name;
        std::vector<int> before;
        int level;
        std::vector<int> after;
        int index; // where the new name lands, -1 when it does not enter
    };
    const Case cases[] = {
        {"best of all", {15, 10, 10, 5, 0, 0, 0, 0, 0, 0}, 15, {15, 15, 10, 10, 5, 0, 0, 0, 0, 0}, 1},
        {"below equals", {15, 10, 10, 5, 0, 0, 0, 0, 0, 0}, 10, {15, 10, 10, 10, 5, 0, 0, 0, 0, 0}, 3},
        {"top", {9, 8, 7, 6, 5, 4, 3, 2, 1, 1}, 12, {12, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 0},
        {"not better than the tenth", {9, 8, 7, 6, 5, 4, 3, 2, 1, 1}, 1, {9, 8, 7, 6, 5, 4, 3, 2, 1, 1}, -1},
        {"level 0 never enters", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1},
        {"level 1 into a fresh table", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        WorkingDirectory dir;
        std::vector<ResultEntry> before;
        for (std::size_t i = 0; i < c.before.size(); ++i) {
            before.push_back({static_cast<std::uint8_t>(c.before[i]), "old" + std::to_string(i)});
        }
        WriteFile("results.txt", TableText(before));
        RecordResult("new", static_cast<std::uint8_t>(c.level));
        const auto after = ReadTable();
        EXPECT_EQ(Levels(after), c.after) << c.name;
        for (int i = 0; i < ResultRows; ++i) {
            if (i == c.index) {
                EXPECT_EQ(after[std::size_t(i)].name, "new") << c.name;
            } else {
                EXPECT_NE(after[std::size_t(i)].name, "new") << c.name << " row " << i;
            }
        }
        // Older entries keep their order.
        std::vector<std::string> olds;
        for (const auto& e : after) {
            if (e.name != "new") {
                olds.push_back(e.name);
            }
        }
        for (std::size_t i = 0; i < olds.size(); ++i) {
            EXPECT_EQ(olds[i], "old" + std::to_string(i)) << c.name;
        }
        EXPECT_EQ(ReadFile("results.txt").size(), TableText(after).size()) << c.name;
    }
}

TEST(ResultsFile, ShortAndEmptyFilesAreCompletedToTenEntries) {
    for (const std::string& start : {std::string(), std::string("7\r\nana\r\n3\r\n")}) {
        WorkingDirectory dir;
        WriteFile("results.txt", start);
        RecordResult("beka", 5);
        const auto table = ReadTable();
        const std::string text = ReadFile("results.txt");
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 20);
        EXPECT_EQ(table[start.empty() ? 0 : 1].name, "beka");
    }
}

TEST(ResultsFile, MissingFileIsNotCreated) {
    WorkingDirectory dir;
    try {
        RecordResult("x", 3);
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(e.Code, filecode::FileNotFound);
    }
    EXPECT_FALSE(std::filesystem::exists("results.txt"));
}

// The names in the working directory that start with the table's own, the table itself left out.
std::vector<std::string> SetAsideTables() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(".")) {
        const std::string name = e.path().filename().string();
        if (name != "results.txt" && name.rfind("results.txt", 0) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

// A table the game could not have written costs no later result: it is kept whole under a name of its own,
// a fresh table holds the new result, and the player is told once, with both names.
TEST(ResultsFile, AnUnreadableTableIsSetAsideAndAFreshOneStarted) {
    const std::string ten = TableText(std::vector<ResultEntry>(9, ResultEntry{3, "b"}));
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"a level that is no integer", "5\r\na\r\nfive\r\nb\r\n"},
        {"a level of 10^30", "1000000000000000000000000000000\r\na\r\n" + ten},
        {"CR LF and LF mixed", "5\nana\r\n4\r\nbeka\r\n3\r\nc\r\n"},
        {"a name longer than any the game writes",
         "5\r\n" + std::string(TextFile::MaxTextField + 1, 'n') + "\r\n"},
        {"blanks past the read limit", "5\r\na\r\n" + std::string(2 << 20, ' ') + "4\r\nb\r\n"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        WorkingDirectory dir;
        WriteFile("results.txt", text);
        RecordResult("x", 9);
        const auto aside = SetAsideTables();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0].rfind("results.txt.damaged-", 0), 0u) << aside[0];
        EXPECT_EQ(ReadFile(aside[0]), text);
        std::vector<ResultEntry> fresh(10);
        fresh[0] = ResultEntry{9, "x"};
        EXPECT_EQ(ReadFile("results.txt"), TableText(fresh));
        const auto notice = TakeResultsNotice();
        ASSERT_TRUE(notice.has_value());
        EXPECT_EQ(*notice, "results.txt could not be read as a table of results: it is kept as " + aside[0] +
                               ", and a new results.txt has been started");
        EXPECT_FALSE(TakeResultsNotice().has_value()); // told once

        // From here on the fresh table takes every result, with nothing more to tell.
        RecordResult("y", 12);
        EXPECT_EQ(ReadTable()[0].name, "y");
        EXPECT_FALSE(TakeResultsNotice().has_value());
        EXPECT_EQ(SetAsideTables().size(), 1u);
    }
}

TEST(ResultsFile, TheResultsWindowSetsAsideAnUnreadableTableAndShowsTheFreshOne) {
    WorkingDirectory dir;
    WriteFile("results.txt", "7\r\nana\r\n");
    EXPECT_EQ(ReadResultsTable()[0].name, "ana");
    EXPECT_FALSE(TakeResultsNotice().has_value());

    WriteFile("results.txt", "x\r\n");
    const ResultsTable table = ReadResultsTable();
    EXPECT_EQ(Levels({table.begin(), table.end()}), std::vector<int>(10, 0));
    EXPECT_TRUE(TakeResultsNotice().has_value());
    EXPECT_EQ(SetAsideTables().size(), 1u);
    EXPECT_EQ(ReadFile("results.txt"), TableText(std::vector<ResultEntry>(10)));
    // A second one within the same second gets a name of its own.
    WriteFile("results.txt", "y\r\n");
    ReadResultsTable();
    EXPECT_EQ(SetAsideTables().size(), 2u);
    EXPECT_TRUE(TakeResultsNotice().has_value());
}

TEST(ResultsFile, LevelKeepsItsLowEightBitsAndNamesTheirBlanks) {
    WorkingDirectory dir;
    WriteFile("results.txt", "261\r\n  two  blanks \r\n");
    TextFile f;
    f.OpenForReading("results.txt");
    const ResultEntry e = ReadResultEntry(f);
    EXPECT_EQ(e.level, 5);
    EXPECT_EQ(e.name, "  two  blanks ");
}

TEST(ResultsFile, ControlBytesInANameBecomeBlanks) {
    WorkingDirectory dir;
    WriteFile("results.txt", "");
    RecordResult(std::string("a\rb\nc\x1A"
                             "d\x01",
                             8),
                 4);
    const auto table = ReadTable();
    EXPECT_EQ(table[0].name, "a b c d ");
    EXPECT_EQ(table[0].level, 4);
    const std::string text = ReadFile("results.txt");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 20);
}

// Two copies of the game recording at the same moment: the read-rank-write of each runs under the folder's
// lock, so neither writes over a row of the other.
TEST(ResultsFile, TwoCopiesRecordingAtOnceKeepEveryRow) {
    WorkingDirectory dir;
    WriteFile("results.txt", "");
    const int recorded = RunAtOnce(2, [](int copy) {
        for (int k = 1; k <= 5; ++k) {
            RecordResult(std::string(1, static_cast<char>('a' + copy)) + std::to_string(k),
                         static_cast<std::uint8_t>(k));
        }
        return 0;
    });
    EXPECT_EQ(recorded, 2);
    std::multiset<std::string> names;
    for (const ResultEntry& e : ReadTable()) {
        names.insert(e.name);
    }
    EXPECT_EQ(names,
              (std::multiset<std::string>{"a1", "a2", "a3", "a4", "a5", "b1", "b2", "b3", "b4", "b5"}));
}

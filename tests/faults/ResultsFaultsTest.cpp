// SPDX-License-Identifier: GPL-3.0-or-later
// "results.txt" with every fault it can have, met where the game writes it: the player takes the money at
// question 3 and types a name, so the flow ranks level 2 into the table. The flow runs on the recording
// board; each row runs in a child process of an unprivileged user.
#include "FaultSupport.h"
#include "GameHarness.h"
#include "ProcessIo.h"
#include "platform/ErrorDisplay.h"
#include "quizdata/Errors.h"
#include "quizdata/ResultsTable.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace faulttest {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

std::string Entries(const std::vector<std::pair<int, std::string>>& entries) {
    std::string text;
    for (const auto& [level, name] : entries) {
        text += std::to_string(level) + "\r\n" + name + "\r\n";
    }
    for (std::size_t k = entries.size(); k < 10; ++k) {
        text += "0\r\n\r\n";
    }
    return text;
}

const std::string kTable = Entries({{15, "ana"}, {10, "gela"}, {7, "nino"}});

struct ResultsRow {
    const char* name;
    std::function<void()> fault;
    std::string box;       // what the player sees when the money is taken ("" nothing)
    std::string after;     // "results.txt" afterwards; "" when it must be as the fault left it
    bool setAside = false; // the table cannot be read: it is set aside, told once, and a fresh one started
};

// A table that cannot be read, set aside: the fresh table holds the result alone.
ResultsRow SetAside(const char* name, std::function<void()> fault) {
    return {name, std::move(fault), "", Entries({{2, "beka"}}), true};
}

// "results.txt" of the given start, then grown to size bytes of nothing (sparse: every byte 0).
void Sparse(const std::string& start, std::int64_t size) {
    WriteFile("results.txt", start);
    truncate("results.txt", size);
}

void PrintTo(const ResultsRow& row, std::ostream* os) {
    *os << row.name;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::vector<ResultsRow> Rows() {
    return {
        {"Missing", [] { fs::remove("results.txt"); }, "File not found.",
         ""}, // never created: the result is lost
        {"FolderInItsPlace",
         [] {
             fs::remove("results.txt");
             fs::create_directory("results.txt");
         },
         "File access denied.", ""},
        {"Unreadable", [] { fs::permissions("results.txt", fs::perms::none); }, "File access denied.", ""},
        {"ReadOnlyWhenWritten",
         [] { fs::permissions("results.txt", fs::perms::owner_read | fs::perms::others_read); },
         "File access denied.", ""},
        // A short file reads as level-0 entries after its end; the record completes it.
        {"Truncated", [] { WriteFile("results.txt", kTable.substr(0, kTable.find("nino") + 2)); }, "",
         Entries({{15, "ana"}, {10, "gela"}, {7, "ni"}, {2, "beka"}})},
        {"Empty", [] { WriteFile("results.txt", ""); }, "", Entries({{2, "beka"}})},
        // A table the game could not have written is kept whole under a name of its own, and every later
        // result is recorded again.
        SetAside("Garbage", [] { WriteFile("results.txt", std::string("\x7F\xFF\x03\x00zz\r\n", 7)); }),
        SetAside("Utf8ByteOrderMark", [] { WriteFile("results.txt", "\xEF\xBB\xBF" + kTable); }),
        SetAside("LevelOf10To30",
                 [] { WriteFile("results.txt", "1" + std::string(30, '0') + "\r\nana\r\n"); }),
        SetAside("CrLfAndLfMixed", [] { WriteFile("results.txt", Replace(kTable, "15\r\n", "15\n")); }),
        // However long the file or its lines, it is read no further than a table could go (the read is
        // bounded below; its time is measured in bench/quizdata).
        SetAside("NameOf512Megabytes", [] { Sparse("15\r\nana", std::int64_t{512} << 20); }),
        SetAside("SparseOf2Gigabytes", [] { Sparse("", std::int64_t{2} << 30); }),
        // A lone LF ends no line: the first level's SkipLine drops the rest of the file, so the entries after
        // the first are read as empty ones and the rewrite loses them, as the line rules have it.
        {"LfLineEnds", [] { WriteFile("results.txt", Replace(kTable, "\r\n", "\n")); }, "",
         Entries({{15, ""}, {2, "beka"}})},
        // Nothing after a byte 26 is read, so what follows it is gone after the rewrite.
        {"Byte26InTheMiddle",
         [] {
             WriteFile("results.txt", Replace(kTable, "10\r\ngela",
                                              "\x1A"
                                              "10\r\ngela"));
         },
         "", Entries({{15, "ana"}, {2, "beka"}})},
    };
}

class ResultsFaults : public gametest::GameHarness, public testing::WithParamInterface<ResultsRow> {};

TEST_P(ResultsFaults, TakingTheMoneyReportsTheFaultAndTheGameGoesOn) {
    const ResultsRow& row = GetParam();
    WriteFile("results.txt", kTable);
    OpenToAll();
    row.fault();
    const std::int64_t faultSize =
        fs::is_regular_file("results.txt") ? static_cast<std::int64_t>(fs::file_size("results.txt")) : -1;
    const auto seen = RunObserved([&](Observations& observed) {
        Start();
        NewGame();
        AnswerRight();
        AnswerRight(); // question 3 in play: taking the money keeps level 2
        windows.names = {"beka"};
        const auto before = Snapshot();
        const long long readBefore = testsupport::BytesReadSoFar();
        try {
            flow.TakeMoney();
            observed["box"] = "";
        } catch (const base::AppError& e) {
            observed["box"] = platform::ErrorBoxText(e.what());
        }
        observed["read"] =
            readBefore < 0 ? "unknown" : std::to_string(testsupport::BytesReadSoFar() - readBefore);
        const auto notice = quizdata::TakeResultsNotice();
        observed["notice"] = notice ? platform::ErrorBoxText(*notice) : "";
        observed["noticeAgain"] = quizdata::TakeResultsNotice() ? "yes" : "no";
        observed["changed"] = Changed(before, Snapshot());
        for (const auto& e : fs::directory_iterator(".")) {
            const std::string entry = e.path().filename().string();
            if (entry.rfind("results.txt.", 0) == 0) {
                observed["aside"] = entry;
                observed["asideSize"] = std::to_string(fs::file_size(entry));
            }
        }
        observed["after"] = fs::is_regular_file("results.txt") && access("results.txt", R_OK) == 0
                                ? ReadFile("results.txt")
                                : "";
        observed["prompts"] = std::to_string(windows.prompts);
        observed["moneyTaken"] = S().SelectedAnswer == game::MoneyTaken ? "yes" : "no";
        if (S().SelectedAnswer != game::MoneyTaken) {
            // The failed record left the game as it was: the question can still be answered...
            AnswerRight();
            observed["levelAfterAnswer"] = std::to_string(S().Level);
            // ...and the money taken again: nothing was recorded, so the name is asked again and the fault,
            // still there, reported again.
            windows.names = {"beka"};
            try {
                flow.TakeMoney();
                observed["boxLater"] = "";
            } catch (const base::AppError& e) {
                observed["boxLater"] = platform::ErrorBoxText(e.what());
            }
            observed["promptsLater"] = std::to_string(windows.prompts);
        }
        NewGame();
        observed["newGameLevel"] = std::to_string(S().Level);
    });

    EXPECT_EQ(Seen(seen, "exit"), "0");
    EXPECT_EQ(Seen(seen, "escaped"), "<not observed>");
    EXPECT_EQ(Seen(seen, "box"), row.box);
    EXPECT_EQ(Seen(seen, "prompts"), "1");
    // Whatever the file holds, taking the money reads at most the 1 MiB a table may take, and a little more.
    if (Seen(seen, "read") != "unknown") {
        EXPECT_LE(std::stoll(Seen(seen, "read")), 2 << 20);
    }
    if (row.setAside) {
        const std::string aside = Seen(seen, "aside");
        EXPECT_EQ(aside.rfind("results.txt.damaged-", 0), 0u) << aside;
        EXPECT_EQ(Seen(seen, "asideSize"), std::to_string(faultSize));
        EXPECT_EQ(Seen(seen, "notice"),
                  "results.txt could not be read as a table of results: it is kept as " + aside +
                      ", and a new results.txt has been started.");
        EXPECT_EQ(Seen(seen, "noticeAgain"), "no");
        EXPECT_EQ(Seen(seen, "changed"), "results.txt," + aside);
    } else {
        EXPECT_EQ(Seen(seen, "notice"), "");
        EXPECT_EQ(Seen(seen, "aside"), "<not observed>");
    }
    if (row.box.empty()) {
        EXPECT_EQ(Seen(seen, "after"), row.after);
        EXPECT_EQ(Seen(seen, "moneyTaken"), "yes");
    } else {
        // The file stays exactly as the fault left it, whatever it is.
        EXPECT_EQ(Seen(seen, "changed"), "");
        EXPECT_EQ(Seen(seen, "moneyTaken"), "no");
        EXPECT_EQ(Seen(seen, "levelAfterAnswer"), "4");
        EXPECT_EQ(Seen(seen, "boxLater"), row.box);
        EXPECT_EQ(Seen(seen, "promptsLater"), "2");
    }
    EXPECT_EQ(Seen(seen, "newGameLevel"), "1");
}

INSTANTIATE_TEST_SUITE_P(Rows, ResultsFaults, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<ResultsRow>& paramInfo) {
                             return paramInfo.param.name;
                         });

// Records level 3 for "nino": "recorded;", or what the player is shown and ";".
std::string TryRecord() {
    try {
        quizdata::RecordResult("nino", 3);
        return "recorded;";
    } catch (const quizdata::FileError& e) {
        return platform::ErrorBoxText(e.what()) + ";";
    }
}

// A full disk. "results.txt" cannot be a link to /dev/full: it is read before it is written, and an endless
// file never ends its reading. So the table lives on a small file system of its own, filled up, in a private
// mount namespace of a child process. The new table is written beside the old one, so any table needs room;
// the full disk of both written files with a whole old content is in WriteFaultsTest.
TEST(ResultsDiskFull, RecordingOnAFullDiskSaysDiskFullAndTheNextRecordAfterRoomIsMadeSucceeds) {
    const auto report = OnSmallFileSystem([] {
        WriteFile("results.txt", "");
        FillUp();
        std::string out = TryRecord();
        out += std::to_string(fs::file_size("results.txt")) + ";";
        fs::remove("filler");
        quizdata::RecordResult("nino", 3);
        out += ReadFile("results.txt");
        return out;
    });
    if (!report) {
        GTEST_SKIP() << "no private mount namespace for a small file system here";
    }
    // The failed write leaves the table as it was (empty: nothing had been written out), and the record made
    // once there is room again writes all ten entries.
    EXPECT_EQ(*report, "Disk full.;0;" + Entries({{3, "nino"}}));
}

// An unreadable table on a full disk: no fresh table can be written, so the old one stays in its place,
// nothing is told but the full disk, and the record made once there is room sets it aside.
TEST(ResultsDiskFull, AnUnreadableTableStaysInPlaceUntilAFreshOneCanBeWritten) {
    const auto report = OnSmallFileSystem([] {
        WriteFile("results.txt", "x\r\n");
        FillUp();
        std::string out = TryRecord();
        out += ReadFile("results.txt") + ";" +
               std::to_string(std::distance(fs::directory_iterator("."), {})) + ";";
        out += quizdata::TakeResultsNotice() ? "told;" : "untold;";
        fs::remove("filler");
        quizdata::RecordResult("nino", 3);
        out += ReadFile("results.txt") + ";" +
               std::to_string(std::distance(fs::directory_iterator("."), {})) + ";";
        out += quizdata::TakeResultsNotice() ? "told" : "untold";
        return out;
    });
    if (!report) {
        GTEST_SKIP() << "no private mount namespace for a small file system here";
    }
    EXPECT_EQ(*report, "Disk full.;x\r\n;2;untold;" + Entries({{3, "nino"}}) + ";2;told");
}

} // namespace
} // namespace faulttest

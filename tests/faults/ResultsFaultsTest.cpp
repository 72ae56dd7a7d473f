// "results.txt" with every fault it can have, met where the game writes it: the player takes the money at
// question 3 and types a name, so the flow ranks level 2 into the table. The flow runs on the recording
// board; each row runs in a child process of an unprivileged user.
#include "FaultSupport.h"
#include "GameHarness.h"
#include "platform/ErrorDisplay.h"
#include "quizdata/Errors.h"
#include "quizdata/ResultsTable.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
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
    std::string box;   // what the player sees when the money is taken ("" nothing)
    std::string after; // "results.txt" afterwards; "" when it must be as the fault left it
};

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
        {"Garbage", [] { WriteFile("results.txt", std::string("\x7F\xFF\x03\x00zz\r\n", 7)); },
         "Invalid numeric input.", ""},
        {"Utf8ByteOrderMark", [] { WriteFile("results.txt", "\xEF\xBB\xBF" + kTable); },
         "Invalid numeric input.", ""},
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
    const auto seen = RunObserved([&](Observations& observed) {
        Start();
        NewGame();
        AnswerRight();
        AnswerRight(); // question 3 in play: taking the money keeps level 2
        windows.names = {"beka"};
        const auto before = Snapshot();
        try {
            flow.SpeedButton2Click();
            observed["box"] = "";
        } catch (const platform::AppError& e) {
            observed["box"] = platform::ErrorBoxText(e.what());
        }
        observed["changed"] = Changed(before, Snapshot());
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
                flow.SpeedButton2Click();
                observed["boxLater"] = "";
            } catch (const platform::AppError& e) {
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

// A full disk. "results.txt" cannot be a link to /dev/full: it is read before it is written, and an endless
// file never ends its reading. So the table lives on a small file system of its own, filled up, in a private
// mount namespace of a child process. Rewriting a file in place frees its own blocks first, so only a table
// that grows (here an empty one) runs out of room.
TEST(ResultsDiskFull, RecordingOnAFullDiskSaysDiskFullAndTheNextRecordAfterRoomIsMadeSucceeds) {
    testsupport::WorkingDirectory dir;
    const std::string path = dir.path().string();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        auto writeAll = [](const char* file, const std::string& text) {
            std::ofstream out(file);
            out << text;
            return static_cast<bool>(out);
        };
        if (uid != 0) {
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeAll("/proc/self/setgroups", "deny") ||
                !writeAll("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !writeAll("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
                _exit(77);
            }
        } else if (unshare(CLONE_NEWNS) != 0) {
            _exit(77);
        }
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", path.c_str(), "tmpfs", 0, "size=64k") != 0 || chdir(path.c_str()) != 0) {
            _exit(77);
        }
        WriteFile("results.txt", "");
        const int filler = open("filler", O_WRONLY | O_CREAT, 0644);
        const std::string block(4096, 'f');
        while (write(filler, block.data(), block.size()) > 0) {
        }
        close(filler);
        std::string report;
        try {
            quizdata::RecordResult("nino", 3);
            report += "recorded;";
        } catch (const quizdata::FileError& e) {
            report += platform::ErrorBoxText(e.what()) + ";";
        }
        report += std::to_string(fs::file_size("results.txt")) + ";";
        fs::remove("filler");
        quizdata::RecordResult("nino", 3);
        report += ReadFile("results.txt");
        (void)!write(fds[1], report.data(), report.size());
        _exit(0);
    }
    close(fds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "no private mount namespace for a small file system here";
    }
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The failed write leaves the table as it was (empty: nothing had been written out), and the record made
    // once there is room again writes all ten entries.
    EXPECT_EQ(report, "Disk full.;0;" + Entries({{3, "nino"}}));
}

} // namespace
} // namespace faulttest

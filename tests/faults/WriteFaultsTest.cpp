// SPDX-License-Identifier: GPL-3.0-or-later
// The two files the game writes, the register and the results table, met by a full disk, by a kill at every
// step of their write and by kills at random moments: afterwards each is its old content or its new one,
// whole, and nothing but a hidden unfinished new file is ever left beside it.
#include "CrashWriter.h"
#include "FaultSupport.h"
#include "PoolFixtures.h"
#include "WorkingDirectory.h"
#include "platform/ErrorDisplay.h"
#include "quizdata/QuestionPool.h"
#include "quizdata/ResultsTable.h"
#include "quizdata/WriteSteps.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace faulttest {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Ten entries of level 1 whose names fill more than a buffer.
std::string OldTable() {
    std::string text;
    for (int k = 0; k < 10; ++k) {
        text += "1\r\nold" + std::to_string(k) + std::string(600, 'o') + "\r\n";
    }
    return text;
}
const std::string kNewName = "new" + std::string(600, 'n');
// OldTable with (kNewName, 2) ranked in: first, the tenth old entry gone.
std::string NewTable() {
    std::string text = "2\r\n" + kNewName + "\r\n";
    for (int k = 0; k < 9; ++k) {
        text += "1\r\nold" + std::to_string(k) + std::string(600, 'o') + "\r\n";
    }
    return text;
}

const std::string kOldRegister = testsupport::RegisterText(3, {2, 5, 41});
// The register after this run: the old marks and 1500 more, several buffers' worth.
std::string NewRegister() {
    std::vector<int> marks;
    for (int n = 1; n <= 3000; ++n) {
        if (n % 2 == 0 || n == 5 || n == 41) {
            marks.push_back(n);
        }
    }
    return testsupport::RegisterText(1503, marks);
}

// One of the two files with its old content, and the game's own operation that writes its new one.
struct WrittenFile {
    const char* name;
    std::function<void()> layOut; // the folder before the run, with the old content
    std::function<void()> write;  // the game's write, through its real operation
    std::string oldContent;
    std::string newContent;
};

void PrintTo(const WrittenFile& file, std::ostream* os) {
    *os << file.name;
}

std::vector<WrittenFile> Files() {
    return {
        {"number.txt",
         [] {
             WriteFile("question.txt", testsupport::PoolText(1000, 1000, 1000));
             WriteFile("number.txt", kOldRegister);
         },
         [] {
             quizdata::QuestionPool pool;
             pool.LoadQuestionPool();
             for (int n = 2; n <= 3000; n += 2) {
                 pool.UsedFlags[static_cast<std::size_t>(n)] = true;
                 ++pool.UsedCount;
             }
             pool.SaveUsedRegister();
         },
         kOldRegister, NewRegister()},
        {"results.txt", [] { WriteFile("results.txt", OldTable()); },
         [] { quizdata::RecordResult(kNewName, 2); }, OldTable(), NewTable()},
    };
}

// The names in the working directory other than the file and the pool, a hidden unfinished file of the
// file's own name shown as "new file".
std::string Leftovers(const std::string& file) {
    std::string out;
    for (const auto& e : fs::directory_iterator(".")) {
        std::string name = e.path().filename().string();
        if (name == file || name == "question.txt") {
            continue;
        }
        if (name.rfind("." + file + ".", 0) == 0) {
            name = "new file";
        }
        out += (out.empty() ? "" : ",") + name;
    }
    return out;
}

std::string ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return platform::ErrorBoxText(e.what());
    }
    return "none";
}

class FullDisk : public testing::TestWithParam<WrittenFile> {};

// A full disk: the new content cannot be written beside the old, so the write fails with "Disk full" and
// the old content stays whole, however much of the new was written. Once room is made, the write succeeds.
TEST_P(FullDisk, SaysDiskFullKeepsTheOldContentWholeAndWritesOnceThereIsRoom) {
    const WrittenFile& file = GetParam();
    const auto report = OnSmallFileSystem([&] {
        file.layOut();
        FillUp();
        std::string out = ErrorOf(file.write) + "|";
        out += (ReadFile(file.name) == file.oldContent ? "old whole" : "changed") + std::string("|");
        out += Leftovers(file.name) + "|";
        fs::remove("filler");
        out += ErrorOf(file.write) + "|";
        out += ReadFile(file.name) == file.newContent ? "new whole" : "not new";
        return out;
    });
    if (!report) {
        GTEST_SKIP() << "no private mount namespace for a small file system here";
    }
    EXPECT_EQ(*report, "Disk full.|old whole|filler|none|new whole");
}

INSTANTIATE_TEST_SUITE_P(Files, FullDisk, testing::ValuesIn(Files()),
                         [](const testing::TestParamInfo<WrittenFile>& paramInfo) {
                             return std::string(paramInfo.param.name) == "number.txt" ? "Register"
                                                                                      : "Results";
                         });

// ---------------------------------------------------------------------------------------------------------
// A kill at every step of a write, by the write's own hook: the program dies just before the step.

std::vector<quizdata::WriteStep> stepsSeen;
int stepToKillAt = 0;
int KillAtStep(quizdata::WriteStep step) {
    stepsSeen.push_back(step);
    if (static_cast<int>(stepsSeen.size()) == stepToKillAt) {
        raise(SIGKILL);
    }
    return 0;
}

class KilledAtEveryStep : public testing::TestWithParam<WrittenFile> {
  protected:
    testsupport::WorkingDirectory dir;
};

TEST_P(KilledAtEveryStep, LeavesTheOldContentOrTheNewWholeAndAtMostAHiddenNewFile) {
    const WrittenFile& file = GetParam();
    // The steps of one whole write, seen in a child that is not killed.
    file.layOut();
    std::vector<quizdata::WriteStep> steps;
    {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            quizdata::SetWriteStepHook(&KillAtStep);
            file.write();
            (void)!write(fds[1], stepsSeen.data(), stepsSeen.size() * sizeof stepsSeen[0]);
            _exit(0);
        }
        close(fds[1]);
        quizdata::WriteStep step;
        while (read(fds[0], &step, sizeof step) == sizeof step) {
            steps.push_back(step);
        }
        close(fds[0]);
        waitpid(pid, nullptr, 0);
    }
    ASSERT_EQ(ReadFile(file.name), file.newContent);
    ASSERT_GE(std::count(steps.begin(), steps.end(), quizdata::WriteStep::WriteOut), 2); // several buffers
    ASSERT_EQ(steps.back(), quizdata::WriteStep::SyncFolder);

    for (std::size_t n = 1; n <= steps.size(); ++n) {
        const quizdata::WriteStep step = steps[n - 1];
        SCOPED_TRACE("killed before step " + std::to_string(n) + " (" +
                     std::to_string(static_cast<int>(step)) + ")");
        for (const auto& e : fs::directory_iterator(".")) {
            fs::remove_all(e.path());
        }
        file.layOut();
        const pid_t pid = fork();
        if (pid == 0) {
            stepToKillAt = static_cast<int>(n);
            quizdata::SetWriteStepHook(&KillAtStep);
            file.write();
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        const bool replaced = step == quizdata::WriteStep::SyncFolder;
        EXPECT_EQ(ReadFile(file.name), replaced ? file.newContent : file.oldContent);
        // Between the making of the new file and its rename, the new file is left behind, hidden.
        const bool made = step != quizdata::WriteStep::CreateNew && !replaced;
        EXPECT_EQ(Leftovers(file.name), made ? "new file" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Files, KilledAtEveryStep, testing::ValuesIn(Files()),
                         [](const testing::TestParamInfo<WrittenFile>& paramInfo) {
                             return std::string(paramInfo.param.name) == "number.txt" ? "Register"
                                                                                      : "Results";
                         });

// ---------------------------------------------------------------------------------------------------------
// Kills at random moments: the crash writer saves the register and records a result round after round, and
// is killed a few milliseconds after it started, hundreds of times. Every time, each file must be the content
// of the round it was in or of the round before, whole.

TEST(KilledAtRandomMoments, EveryFileIsTheOldOrTheNewContentWhole) {
    testsupport::WorkingDirectory dir;
    const std::string initialTable = [] {
        std::string text;
        for (int k = 0; k < 10; ++k) {
            text += "0\r\n\r\n";
        }
        return text;
    }();
    const std::string initialRegister = crashtest::RegisterOfRound(0);

    // The table after each round, by the game's own ranking, computed once in a folder of its own.
    std::vector<std::string> tables{initialTable};
    fs::create_directory("rank");
    WriteFile("rank/results.txt", initialTable);
    auto tableOfRound = [&](int k) {
        while (static_cast<int>(tables.size()) <= k) {
            const int round = static_cast<int>(tables.size());
            fs::current_path("rank");
            quizdata::RecordResult(crashtest::NameOfRound(round),
                                   static_cast<std::uint8_t>(crashtest::LevelOfRound(round)));
            tables.push_back(ReadFile("results.txt"));
            fs::current_path("..");
        }
        return tables[static_cast<std::size_t>(k)];
    };
    fs::create_directory("run");

    std::mt19937 random(20000);
    std::uniform_int_distribution<int> delayMicroseconds(0, 6000);
    constexpr int kTrials = 300;
    int midWrite = 0; // kills that left an unfinished new file: they landed inside a write
    int rounds = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        fs::remove_all("run");
        fs::create_directory("run");
        WriteFile("run/number.txt", initialRegister);
        WriteFile("run/results.txt", initialTable);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir("run") != 0 || dup2(fds[1], STDOUT_FILENO) < 0) {
                _exit(1);
            }
            close(fds[0]);
            close(fds[1]);
            execl(KORVELAN_CRASH_WRITER, KORVELAN_CRASH_WRITER, static_cast<char*>(nullptr));
            _exit(1);
        }
        close(fds[1]);
        std::int32_t round = 0;
        ASSERT_EQ(read(fds[0], &round, sizeof round), static_cast<ssize_t>(sizeof round)); // it has started
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        for (std::int32_t next; read(fds[0], &next, sizeof next) == static_cast<ssize_t>(sizeof next);) {
            round = next;
        }
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        rounds += round;

        // In round k the register is written first, then the table.
        const std::string reg = ReadFile("run/number.txt");
        const std::string table = ReadFile("run/results.txt");
        const bool regNew = reg == crashtest::RegisterOfRound(round);
        ASSERT_TRUE(regNew || reg == crashtest::RegisterOfRound(round - 1))
            << "register of round " << round << " torn: " << reg.size() << " bytes";
        const bool tableNew = table == tableOfRound(round);
        ASSERT_TRUE(tableNew || table == tableOfRound(round - 1))
            << "table of round " << round << " torn: " << table.size() << " bytes";
        ASSERT_FALSE(tableNew && !regNew && tableOfRound(round) != tableOfRound(round - 1));
        for (const auto& e : fs::directory_iterator("run")) {
            const std::string name = e.path().filename().string();
            if (name != "number.txt" && name != "results.txt") {
                ASSERT_TRUE(name.rfind(".number.txt.", 0) == 0 || name.rfind(".results.txt.", 0) == 0)
                    << name;
                ++midWrite;
            }
        }
    }
    // The kills really met writes in progress, not only the gaps between them.
    EXPECT_GE(midWrite, kTrials / 10) << rounds << " rounds in all";
    RecordProperty("KillsInsideAWrite", midWrite);
    RecordProperty("Rounds", rounds);
}

} // namespace
} // namespace faulttest

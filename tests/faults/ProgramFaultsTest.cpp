// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, offscreen, meeting every fault its start-up files, its register and its sounds can have
// on this machine. Each row runs the whole program in a child process of an unprivileged user: the player's
// error boxes are read back and closed as the player would close them, the next events are played, and the
// files are compared before and after.
#include "FaultSupport.h"
#include "PoolFixtures.h"
#include "WorkingDirectory.h"
#include "base/FileNames.h"
#include "platform/ConfirmPrompt.h"
#include "platform/DisplayText.h"
#include "platform/ErrorDisplay.h"
#include "platform/Gauge.h"
#include "quizdata/WriteSteps.h"
#include "ui/AudienceWindow.h"
#include "ui/BoardGeometry.h"
#include "ui/BoardWindow.h"
#include "ui/FormStyle.h"
#include "ui/Program.h"
#include "ui/ResultsWindow.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace faulttest {
namespace {

namespace fs = std::filesystem;
using testsupport::PoolText;
using testsupport::ReadFile;
using testsupport::WriteFile;

const std::string kRegister = "3\r\n2\r\n5\r\n41\r\n"; // three questions asked in earlier runs

std::string Results() {
    std::string text = "7\r\nnino\r\n";
    for (int k = 1; k < 10; ++k) {
        text += "0\r\n\r\n";
    }
    return text;
}

// The good files of a game folder: a 20 + 20 + 40 question pool (question n's right answer is n % 4 + 1),
// a register with three marks, a results table with one entry and the delivered sounds.
void WriteGameFolder() {
    WriteFile("question.txt", PoolText(20, 20, 40));
    WriteFile("number.txt", kRegister);
    WriteFile("results.txt", Results());
    fs::copy(KORVELAN_SOUNDS, "sound");
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string Join(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& t : texts) {
        out += (out.empty() ? "" : " | ") + t;
    }
    return out;
}

// The program in the child: the game's own application object, its windows, and a watcher that closes each
// modal box as soon as it opens, remembering what an error box said.
class ProgramRun {
  public:
    ProgramRun() {
        // The unprivileged user needs a runtime and home folder of its own for Qt and fontconfig.
        char pattern[] = "/tmp/korvelan-faults-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            runtime_ = pattern;
            setenv("XDG_RUNTIME_DIR", pattern, 1);
            setenv("HOME", pattern, 1);
        }
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("PULSE_SERVER", "unix:/nonexistent/korvelan-no-sound", 0);
        app_ = std::make_unique<platform::GameApplication>(argc_, argv_);
        platform::InstallGeorgianFont();
        QApplication::setQuitOnLastWindowClosed(false);
        watcher_ = std::make_unique<QTimer>();
        watcher_->setInterval(10);
        QObject::connect(watcher_.get(), &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* prompt = qobject_cast<QMessageBox*>(modal);
                prompt != nullptr &&
                prompt->objectName() == QString::fromLatin1(platform::ConfirmPromptName)) {
                Confirm(prompt);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxes.push_back(box->text().toStdString());
                box->accept();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                ++prompts;
                dialog->reject();
            }
        });
        watcher_->start();
        program = std::make_unique<ui::Program>();
        virtual_ = {{boardWindow().rightBlinkTimer, &game::GameFlow::RightBlinkTick},
                    {boardWindow().wrongBlinkTimer, &game::GameFlow::WrongBlinkTick},
                    {boardWindow().suspenseTimer, &game::GameFlow::SuspenseOver},
                    {boardWindow().nextQuestionTimer, &game::GameFlow::NextQuestionDue}};
    }
    // The windows go before the application, as at the end of the program's main.
    ~ProgramRun() {
        program.reset();
        watcher_.reset();
        app_.reset();
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // The run for this child, ended with the scenario. Its runtime folder goes when the test has read the
    // report.
    static std::unique_ptr<ProgramRun> Make(Observations& seen) {
        auto run = std::make_unique<ProgramRun>();
        seen["cleanup"] = run->runtime_;
        return run;
    }

    ui::BoardWindow& boardWindow() { return program->BoardWindow(); }
    game::GameState& state() { return program->Flow().State(); }
    int Correct() { return program->Flow().CurrentQuestionRecord().Correct; }

    void Settle(int ms) { QTest::qWait(ms); }
    // Turns the event loop until pred holds; false when it did not within the time given.
    bool WaitUntil(const std::function<bool()>& pred, int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            QTest::qWait(10);
        }
        return true;
    }
    void Click(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, w->height() / 2));
    }
    // The boxes seen since the last call, joined.
    std::string TakeBoxes() {
        const std::string text = Join(boxes);
        boxes.clear();
        return text;
    }

    // Takes the game's four timers (suspense, the two blinks, the pause) off the real clock: from now on they
    // tick only in RunTimers. Their intervals go to 0, with which a timer keeps its enabled state but never
    // ticks by itself; the game still enables and disables them as ever.
    void VirtualTimers() {
        for (auto& t : virtual_) {
            t.interval = t.timer->Interval();
            t.timer->SetInterval(0);
        }
    }
    // Runs the virtual timers until pred holds or none of them is enabled: each tick, in time order, as the
    // windows' timer would run it (guarded, so that an error leaving it is shown by the error box as ever),
    // at once. A timer ticks every interval from the moment it was seen enabled. False when the clock passed
    // the game's longest road (a minute) first.
    bool RunTimers(const std::function<bool()>& pred) {
        const std::int64_t limit = now_ + 60000;
        for (;;) {
            // The boxes queued so far open (and the watcher closes them) before the next tick, as they would
            // in the real time between two ticks.
            QCoreApplication::processEvents();
            for (auto& t : virtual_) {
                if (t.timer->Enabled() && !t.running) {
                    t.due = now_ + t.interval;
                    t.order = order_++;
                }
                t.running = t.timer->Enabled();
            }
            if (pred()) {
                return true;
            }
            VirtualTimer* next = nullptr;
            for (auto& t : virtual_) {
                if (t.running &&
                    (next == nullptr || t.due < next->due || (t.due == next->due && t.order < next->order))) {
                    next = &t;
                }
            }
            if (next == nullptr || next->due > limit) {
                return false;
            }
            now_ = next->due;
            next->due += next->interval;
            platform::RunGuarded([this, handler = next->handler] { (program->Flow().*handler)(); });
        }
    }

    // Plays the started game up to question n with the handlers called in a row, as the windows' timers would
    // call them, without turning the event loop.
    void PlayTo(int n) {
        while (state().Level < n) {
            Click(boardWindow().AnswerLabel(Correct()));
            program->Flow().SuspenseOver();
            for (int tick = 0; tick < 10; ++tick) {
                program->Flow().RightBlinkTick();
            }
            program->Flow().NextQuestionDue();
        }
    }

    std::unique_ptr<ui::Program> program;
    std::vector<std::string> boxes;
    int prompts = 0;
    // The yes-or-no prompts seen, as "text [default button]", and how the next one is answered: "default"
    // presses Return, "quit" the acting button.
    std::vector<std::string> confirms;
    std::string confirmAnswer = "default";

  private:
    struct VirtualTimer {
        ui::WindowTimer* timer;
        void (game::GameFlow::*handler)();
        int interval = 0;
        bool running = false;
        std::int64_t due = 0;
        std::uint64_t order = 0;
    };

    void Confirm(QMessageBox* box) {
        QAbstractButton* acting = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == QMessageBox::DestructiveRole) {
                acting = button;
            }
        }
        const QPushButton* preset = box->defaultButton();
        confirms.push_back(box->text().toStdString() + " [" +
                           (preset != nullptr ? preset->text().toStdString() : std::string("none")) + "]");
        if (confirmAnswer == "quit" && acting != nullptr) {
            acting->click();
        } else {
            QTest::keyClick(box, Qt::Key_Return);
        }
    }

    int argc_ = 1;
    char arg0_[16] = "korvelan";
    char* argv_[2] = {arg0_, nullptr};
    std::string runtime_;
    std::unique_ptr<platform::GameApplication> app_;
    std::unique_ptr<QTimer> watcher_;
    std::vector<VirtualTimer> virtual_;
    std::int64_t now_ = 0;
    std::uint64_t order_ = 0;
};

std::string Marks(const quizdata::QuestionPool& pool) {
    std::string out;
    for (int n = 1; n <= quizdata::QuestionPool::BankSize; ++n) {
        if (pool.UsedFlags[static_cast<std::size_t>(n)]) {
            out += (out.empty() ? "" : ",") + std::to_string(n);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Start-up: "question.txt" and "number.txt" read when the main window is shown, the register written when it
// closes.

struct StartRow {
    const char* name;
    std::function<void()> fault;                 // made in the good game folder before the program starts
    std::string startBox;                        // what the player sees at start ("" nothing)
    std::string tiers;                           // the tier counts after the start
    std::string used;                            // UsedCount after the start
    std::string marks;                           // the marks after the start
    std::string newGameBox;                      // what a new game shows ("" nothing: it starts)
    std::function<void()> beforeClose = nullptr; // a fault made while the program runs (nullptr: none)
    std::string closeBox = "";                   // what closing the main window shows ("" nothing: it closes)
    std::function<void()> repair = nullptr;      // what the player mends before closing again after a failure
    std::string savedAs = "number.txt"; // the one entry the closing changes ("" none: the register is kept)
    int questionBoxChars = -1;          // what the question box lays out of the new game's question (-1 any)
};

// A row whose start fails before the register is read: the close leaves the register as it was.
StartRow KeepsRegister(StartRow row) {
    row.savedAs = "";
    return row;
}

// A pipe or a socket in the register's place when the game is closed.
void Fifo(const char* name) {
    fs::remove_all(name);
    mkfifo(name, 0666);
}
void FifoWithAReader(const char* name) {
    Fifo(name);
    open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC); // held by the program itself until it ends
}
void Socket(const char* name) {
    fs::remove_all(name);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", name);
    bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

int FailWritesWithEio(quizdata::WriteStep step) {
    return step == quizdata::WriteStep::WriteOut ? EIO : 0;
}

// A question of 60 MB, the only one of tier 1 not yet asked, so that the new game shows it.
void HugeQuestion() {
    std::string text = PoolText(20, 20, 40);
    const std::string q20 = "Q20\r\n";
    text.replace(text.find(q20), q20.size(), std::string(60 << 20, '\xE0') + "\r\n");
    WriteFile("question.txt", text);
    std::string marks = "19\r\n";
    for (int n = 1; n <= 19; ++n) {
        marks += std::to_string(n) + "\r\n";
    }
    WriteFile("number.txt", marks);
}

void PrintTo(const StartRow& row, std::ostream* os) {
    *os << row.name;
}

void Remove(const char* name) {
    fs::remove_all(name);
}
void Folder(const char* name) {
    fs::remove_all(name);
    fs::create_directory(name);
}
void Mode(const char* name, fs::perms perms) {
    fs::permissions(name, perms);
}
void DiskFull(const char* name) {
    fs::remove_all(name);
    fs::create_symlink("/dev/full", name);
}

const std::string kNotInteger = "'' is not a valid integer value.";

std::vector<StartRow> StartRows() {
    const std::string all = "20/20/40";
    const std::string none = "0/0/0";
    const std::string noTier1 = "Question tier 1 holds no questions.";
    const auto unlink = [] { fs::remove("number.txt"); };
    return {
        // "question.txt": the register is not read, so the close leaves it as it was; a new game needs
        // questions.
        KeepsRegister(
            {"QuestionMissing", [] { Remove("question.txt"); }, "File not found.", none, "0", "", noTier1}),
        KeepsRegister({"QuestionFolderInItsPlace", [] { Folder("question.txt"); }, "File access denied.",
                       none, "0", "", noTier1}),
        KeepsRegister({"QuestionUnreadable", [] { Mode("question.txt", fs::perms::none); },
                       "File access denied.", none, "0", "", noTier1}),
        {"QuestionReadOnlyIsNoFault",
         [] { Mode("question.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read); },
         "", all, "3", "2,5,41", ""},
        KeepsRegister({"QuestionTruncatedInALine",
                       [] { WriteFile("question.txt", PoolText(20, 20, 40, 40) + "Q4"); }, kNotInteger, all,
                       "0", "", ""}),
        KeepsRegister({"QuestionCountsPromiseMoreBlocks",
                       [] { WriteFile("question.txt", PoolText(20, 20, 40, 30)); }, kNotInteger, all, "0", "",
                       ""}),
        KeepsRegister({"QuestionGarbage",
                       [] { WriteFile("question.txt", std::string("\x89\xFE\x01garbage\x00\xFF", 12)); },
                       "Invalid numeric input.", none, "0", "", noTier1}),
        KeepsRegister({"QuestionUtf8ByteOrderMark",
                       [] { WriteFile("question.txt", "\xEF\xBB\xBF" + PoolText(20, 20, 40)); },
                       "Invalid numeric input.", none, "0", "", noTier1}),
        KeepsRegister({"QuestionLfLineEnds",
                       [] { WriteFile("question.txt", Replace(PoolText(20, 20, 40), "\r\n", "\n")); },
                       kNotInteger, all, "0", "", ""}),
        KeepsRegister({"QuestionByte26InTheMiddle",
                       [] {
                           // After tier 1, so that a new game still finds whole questions.
                           const std::string text = PoolText(20, 20, 40);
                           const std::size_t at = text.find("Q26\r\n");
                           WriteFile("question.txt", text.substr(0, at) + "\x1A" + text.substr(at));
                       },
                       kNotInteger, all, "0", "", ""}),
        KeepsRegister(
            {"QuestionCorrectLineNotANumber",
             [] { WriteFile("question.txt", PoolText(20, 20, 40, 24) + testsupport::Block(25, "x")); },
             "'x' is not a valid integer value.", all, "0", "", ""}),
        {"QuestionMoreThan5000", [] { WriteFile("question.txt", PoolText(2000, 2000, 2000)); }, "",
         "2000/2000/1000", "3", "2,5,41", ""},

        // "number.txt": the bank is complete whatever the register holds.
        {"RegisterMissing", [] { Remove("number.txt"); }, "File not found.", all, "0", "", "", nullptr, "",
         nullptr, "Number.txt"},
        {"RegisterFolderInItsPlace", [] { Folder("number.txt"); }, "File access denied.", all, "0", "", "",
         nullptr, "File access denied.", [] { fs::remove_all("number.txt"); }},
        {"RegisterUnreadable", [] { Mode("number.txt", fs::perms::none); }, "File access denied.", all, "0",
         "", "", nullptr, "File access denied.", unlink},
        {"RegisterReadOnly", [] { Mode("number.txt", fs::perms::owner_read | fs::perms::others_read); }, "",
         all, "3", "2,5,41", "", nullptr, "File access denied.", unlink},
        {"RegisterReadOnlyDueForReset",
         [] {
             WriteFile("number.txt", "37\r\n2\r\n");
             Mode("number.txt", fs::perms::owner_read | fs::perms::others_read);
         },
         "File access denied.", all, "37", "", "", nullptr, "File access denied.", unlink},
        // A device is no register: it is refused (a full disk is met on a full file system, faults_tests).
        {"RegisterIsADeviceWhenWritten", [] {}, "", all, "3", "2,5,41", "", [] { DiskFull("number.txt"); },
         "File access denied.", unlink},
        {"RegisterTruncatedInALine", [] { WriteFile("number.txt", "3\r\n2\r\n4"); }, "", all, "3", "2,4", ""},
        {"RegisterCountPromisesMoreLines", [] { WriteFile("number.txt", "9\r\n2\r\n5\r\n"); }, "", all, "9",
         "2,5", ""},
        {"RegisterGarbage", [] { WriteFile("number.txt", "\x01\xFFzz\r\n"); }, "Invalid numeric input.", all,
         "0", "", ""},
        {"RegisterUtf8ByteOrderMark", [] { WriteFile("number.txt", "\xEF\xBB\xBF" + kRegister); },
         "Invalid numeric input.", all, "0", "", ""},
        {"RegisterLfLineEnds", [] { WriteFile("number.txt", "3\n2\n5\n41\n"); }, "", all, "3", "", ""},
        {"RegisterByte26InTheMiddle",
         [] {
             WriteFile("number.txt", "3\r\n2\r\n\x1A"
                                     "5\r\n41\r\n");
         },
         "", all, "3", "2", ""},
        {"RegisterIndexLineNotANumber", [] { WriteFile("number.txt", "3\r\n2\r\nzz\r\n41\r\n"); },
         "Invalid numeric input.", all, "3", "2", ""},
        {"RegisterIndicesOutOfRange", [] { WriteFile("number.txt", "4\r\n0\r\n5001\r\n-7\r\n3\r\n"); }, "",
         all, "4", "3", ""},
        {"RegisterIndicesRepeated", [] { WriteFile("number.txt", "3\r\n7\r\n7\r\n7\r\n"); }, "", all, "3",
         "7", ""},

        // Other spellings of the register's name beside it: the one read is the one written, the others stay.
        {"RegisterInTwoSpellings", [] { WriteFile("Number.txt", "1\r\n9\r\n"); }, "", all, "3", "2,5,41", ""},
        {"RegisterInThreeSpellings",
         [] {
             WriteFile("Number.txt", "1\r\n9\r\n");
             WriteFile("NUMBER.TXT", "1\r\n11\r\n");
         },
         "", all, "3", "2,5,41", ""},
        {"RegisterInTwoOtherSpellings",
         [] {
             Remove("number.txt");
             WriteFile("NUMBER.TXT", kRegister); // no exact name: the first in name order is read
             WriteFile("Number.txt", "1\r\n9\r\n");
             OpenToAll();
         },
         "", all, "3", "2,5,41", "", nullptr, "", nullptr, "NUMBER.TXT"},

        // What stands in the register's place when the game is closed: refused at once, never waited on.
        {"RegisterIsAPipeWhenWritten", [] {}, "", all, "3", "2,5,41", "", [] { Fifo("number.txt"); },
         "File access denied.", unlink},
        {"RegisterIsAPipeWithAReaderWhenWritten", [] {}, "", all, "3", "2,5,41", "",
         [] { FifoWithAReader("number.txt"); }, "File access denied.", unlink},
        {"RegisterIsASocketWhenWritten", [] {}, "", all, "3", "2,5,41", "", [] { Socket("number.txt"); },
         "File access denied.", unlink},
        // A failing disk: the system's own number, and the register as it was.
        {"RegisterWriteFailsWithEio", [] {}, "", all, "3", "2,5,41", "",
         [] { quizdata::SetWriteStepHook(&FailWritesWithEio); }, "I/O error 5.",
         [] { quizdata::SetWriteStepHook(nullptr); }},

        // An absurd question: the box lays out its start, the bank keeps it whole, and the game goes on.
        {"QuestionOf60Megabytes", HugeQuestion, "", all, "19",
         "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19", "", nullptr, "", nullptr, "number.txt",
         static_cast<int>(ui::geometry::MaxLaidOutBytes)},
    };
}

class StartFaults : public testing::TestWithParam<StartRow> {
  protected:
    testsupport::WorkingDirectory dir;
};

TEST_P(StartFaults, PlayerSeesTheCodeTableTextAndTheProgramGoesOn) {
    const StartRow& row = GetParam();
    WriteGameFolder();
    OpenToAll();
    row.fault();
    const auto seen = RunObserved([&](Observations& observed) {
        const auto owned = ProgramRun::Make(observed);
        ProgramRun& run = *owned;
        const auto before = Snapshot();
        run.program->Start();
        run.Settle(300);
        observed["startBox"] = run.TakeBoxes();
        const auto& pool = run.program->Pool();
        observed["tiers"] = std::to_string(pool.Tier1Count) + "/" + std::to_string(pool.Tier2Count) + "/" +
                            std::to_string(pool.Tier3Count);
        observed["used"] = std::to_string(pool.UsedCount);
        observed["marks"] = Marks(pool);
        observed["changedByStart"] = Changed(before, Snapshot());

        // The next events: a new game, then the list of the best results.
        const auto beforeGame = Snapshot();
        run.Click(run.boardWindow().newGameButton);
        run.Settle(200);
        observed["newGameBox"] = run.TakeBoxes();
        observed["changedByNewGame"] = Changed(beforeGame, Snapshot());
        observed["level"] = std::to_string(run.state().Level);
        observed["questionShown"] = run.boardWindow().QuestionBox()->toPlainText().isEmpty() ? "no" : "yes";
        observed["questionBoxChars"] = std::to_string(run.boardWindow().QuestionBox()->toPlainText().size());
        run.Click(run.boardWindow().bestResultsButton);
        run.Settle(200);
        observed["resultsBox"] = run.TakeBoxes();
        observed["resultsRow0"] = run.program->ResultsWindow().Row(0);

        if (row.beforeClose) {
            row.beforeClose();
        }
        const auto beforeClose = Snapshot();
        run.boardWindow().close();
        run.Settle(300);
        observed["closeBox"] = run.TakeBoxes();
        observed["openAfterClose"] = run.boardWindow().isVisible() ? "yes" : "no";
        observed["changedByFailedClose"] =
            run.boardWindow().isVisible() ? Changed(beforeClose, Snapshot()) : "";
        if (run.boardWindow().isVisible() && row.repair) {
            row.repair();
            run.boardWindow().close();
            run.Settle(300);
            observed["boxAfterRepair"] = run.TakeBoxes();
            observed["openAfterRepair"] = run.boardWindow().isVisible() ? "yes" : "no";
        }
        if (!run.boardWindow().isVisible()) {
            observed["changedByGameAndClose"] = Changed(beforeGame, Snapshot());
            observed["saved"] = row.savedAs.empty() ? "" : ReadFile(row.savedAs);
            observed["expectedSave"] = [&] {
                if (row.savedAs.empty()) {
                    return std::string();
                }
                std::string text = std::to_string(pool.UsedCount) + "\r\n";
                for (int n = 1; n <= quizdata::QuestionPool::BankSize; ++n) {
                    if (pool.UsedFlags[static_cast<std::size_t>(n)]) {
                        text += std::to_string(n) + "\r\n";
                    }
                }
                return text;
            }();
        }
    });

    EXPECT_EQ(Seen(seen, "exit"), "0");
    EXPECT_EQ(Seen(seen, "escaped"), "<not observed>");
    EXPECT_EQ(Seen(seen, "startBox"), row.startBox);
    EXPECT_EQ(Seen(seen, "tiers"), row.tiers);
    EXPECT_EQ(Seen(seen, "used"), row.used);
    EXPECT_EQ(Seen(seen, "marks"), row.marks);
    // Reading changes no file: the question pool, the register and the results stay as they were.
    EXPECT_EQ(Seen(seen, "changedByStart"), "");

    EXPECT_EQ(Seen(seen, "newGameBox"), row.newGameBox);
    EXPECT_EQ(Seen(seen, "level"), row.newGameBox.empty() ? "1" : "0");
    // With LF line ends every text of the bank reads empty, so the new game's question is an empty one.
    EXPECT_EQ(Seen(seen, "questionShown"),
              row.newGameBox.empty() && std::string(row.name) != "QuestionLfLineEnds" ? "yes" : "no");
    EXPECT_EQ(Seen(seen, "resultsBox"), "");
    EXPECT_EQ(Seen(seen, "resultsRow0"), "400  nino");

    EXPECT_EQ(Seen(seen, "closeBox"), row.closeBox);
    if (!row.closeBox.empty()) {
        // A failed close keeps the window open and the register file as the failure left it.
        EXPECT_EQ(Seen(seen, "openAfterClose"), "yes");
        EXPECT_EQ(Seen(seen, "changedByFailedClose"), "");
        EXPECT_EQ(Seen(seen, "boxAfterRepair"), "");
        EXPECT_EQ(Seen(seen, "openAfterRepair"), "no"); // the next close tries again, and saves
    } else {
        EXPECT_EQ(Seen(seen, "openAfterClose"), "no");
    }
    // The new game's draw writes the register at once, wherever it can be written at all: a fault made later
    // meets only the close. The game and the close write the register's one entry, whole, and leave nothing
    // else behind.
    const bool drawSaves = !row.savedAs.empty() && (row.closeBox.empty() || row.beforeClose != nullptr);
    EXPECT_EQ(Seen(seen, "changedByNewGame"), drawSaves ? row.savedAs : "");
    EXPECT_EQ(Seen(seen, "changedByGameAndClose"), row.savedAs);
    EXPECT_EQ(Seen(seen, "saved"), Seen(seen, "expectedSave"));
    if (row.questionBoxChars >= 0) {
        EXPECT_EQ(Seen(seen, "questionBoxChars"), std::to_string(row.questionBoxChars));
    }
    // The results table is never touched by any of this.
    EXPECT_EQ(ReadFile("results.txt"), Results());
}

INSTANTIATE_TEST_SUITE_P(Rows, StartFaults, testing::ValuesIn(StartRows()),
                         [](const testing::TestParamInfo<StartRow>& paramInfo) {
                             return paramInfo.param.name;
                         });

// ---------------------------------------------------------------------------------------------------------
// Ends of a run without the main window's close: a logout or a closed terminal (SIGHUP), a kill (SIGTERM),
// Ctrl+C (SIGINT). The program plays in a child process of an unprivileged user and is ended by the signal,
// with no handler of its own; the question it drew is marked on the disk all the same. So are those of two
// copies playing on one folder at once.

// Runs the program in a child process of an unprivileged user: play(run) reports a line to the test, then the
// program turns its event loop until a signal ends it, or ends by itself when play returns false.
struct PlayingCopy {
    pid_t pid = -1;
    int report = -1; // the child's lines

    explicit PlayingCopy(const std::function<std::string(ProgramRun&, bool&)>& play) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
                _exit(254);
            }
            Observations seen;
            auto run = ProgramRun::Make(seen);
            bool goOn = true;
            const std::string line = Seen(seen, "cleanup") + "\t" + play(*run, goOn) + "\n";
            (void)!write(fds[1], line.data(), line.size());
            while (goOn) {
                run->Settle(100); // playing on until the signal ends it
            }
            _exit(0);
        }
        close(fds[1]);
        report = fds[0];
    }

    // The child's report (waits for it, or for the child's end): the runtime folder it made is removed.
    std::string Report() {
        std::string text;
        char buffer[256];
        for (ssize_t got;
             text.find('\n') == std::string::npos && (got = read(report, buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
        const std::size_t tab = text.find('\t');
        if (tab == std::string::npos) {
            return "<no report>";
        }
        std::error_code ec;
        fs::remove_all(text.substr(0, tab), ec);
        return text.substr(tab + 1, text.find('\n') - tab - 1);
    }

    // How the child ended.
    int Wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        close(report);
        return status;
    }
};

// The bank indices in a text of numbers separated by blanks.
std::vector<int> Numbers(const std::string& text) {
    std::vector<int> numbers;
    std::istringstream in(text);
    for (int n; in >> n;) {
        numbers.push_back(n);
    }
    return numbers;
}

class EndedBySignal : public testing::TestWithParam<int> {
  protected:
    testsupport::WorkingDirectory dir;
};

TEST_P(EndedBySignal, KeepsTheDrawnQuestionsMarked) {
    const int signal = GetParam();
    WriteGameFolder();
    OpenToAll();
    PlayingCopy copy([](ProgramRun& run, bool&) {
        run.program->Start();
        run.Settle(200);
        run.Click(run.boardWindow().newGameButton);
        const int first = run.state().CurrentQuestion;
        run.PlayTo(2); // and the next question drawn, in the middle of a game
        return std::to_string(first) + " " + std::to_string(run.state().CurrentQuestion);
    });
    const std::vector<int> drawn = Numbers(copy.Report());
    ASSERT_EQ(drawn.size(), 2u);
    kill(copy.pid, signal);
    const int status = copy.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
    std::vector<int> marks = {2, 5, 41, drawn[0], drawn[1]};
    std::sort(marks.begin(), marks.end());
    EXPECT_EQ(ReadFile("number.txt"), testsupport::RegisterText(5, marks));
    EXPECT_EQ(ReadFile("results.txt"), Results());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal, testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const testing::TestParamInfo<int>& paramInfo) {
                             return std::string(sigabbrev_np(paramInfo.param));
                         });

// Two copies started on one folder play a game each and close, one after the other: the copy that closes last
// keeps the other's marks, and neither asks a question the other asked.
TEST(TwoCopies, EachPlayingAGameKeepEveryMark) {
    testsupport::WorkingDirectory dir;
    WriteGameFolder();
    OpenToAll();
    auto play = [](ProgramRun& run, bool& goOn) {
        run.program->Start();
        run.Settle(200);
        run.Click(run.boardWindow().newGameButton);
        std::string drawn = std::to_string(run.state().CurrentQuestion);
        for (int n = 2; n <= 7; ++n) {
            run.PlayTo(n);
            drawn += " " + std::to_string(run.state().CurrentQuestion);
        }
        run.boardWindow().close();
        run.Settle(200);
        goOn = false;
        return drawn + (run.boardWindow().isVisible() ? " still open" : "");
    };
    PlayingCopy a(play);
    PlayingCopy b(play);
    const std::string reportA = a.Report();
    const std::string reportB = b.Report();
    EXPECT_EQ(a.Wait(), 0);
    EXPECT_EQ(b.Wait(), 0);
    std::vector<int> marks = {2, 5, 41};
    for (const std::string& report : {reportA, reportB}) {
        const std::vector<int> drawn = Numbers(report);
        ASSERT_EQ(drawn.size(), 7u) << report;
        marks.insert(marks.end(), drawn.begin(), drawn.end());
    }
    std::sort(marks.begin(), marks.end());
    // Drawn at the same moment, both copies may ask one question: it is marked once, counted twice.
    const int count = static_cast<int>(marks.size());
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    EXPECT_EQ(ReadFile("number.txt"), testsupport::RegisterText(count, marks));
}

// ---------------------------------------------------------------------------------------------------------
// A read-only folder: the register can never be saved there. The first failed close keeps the window open
// with the error, so the player can make room; from the second on the player is also asked whether to quit
// without saving, staying by default, and may quit.

class ReadOnlyFolder : public testing::Test {
  protected:
    testsupport::WorkingDirectory dir;
};

TEST_F(ReadOnlyFolder, SecondFailedCloseAsksToQuitWithoutSavingStayingByDefault) {
    WriteGameFolder();
    OpenToAll();
    fs::permissions(".", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    const auto seen = RunObserved([&](Observations& observed) {
        const auto owned = ProgramRun::Make(observed);
        ProgramRun& run = *owned;
        const auto before = Snapshot();
        run.program->Start();
        run.Settle(200);
        run.Click(run.boardWindow().newGameButton); // this run asks a question of its own
        run.Settle(100);
        observed["start"] = run.TakeBoxes();
        for (const char* close : {"first", "second", "third"}) {
            if (std::string(close) == "third") {
                run.confirmAnswer = "quit";
            }
            run.boardWindow().close();
            run.Settle(300);
            observed[std::string(close) + " boxes"] = run.TakeBoxes();
            observed[std::string(close) + " prompts"] = Join(run.confirms);
            observed[std::string(close) + " open"] = run.boardWindow().isVisible() ? "yes" : "no";
            run.confirms.clear();
        }
        observed["changed"] = Changed(before, Snapshot());
        // The prompt as the player reads it, and its default button (shown text needs the application).
        observed["prompt"] =
            platform::ToDisplay(ui::Ps("ვერ შევინახე, რომელი კითხვები დაისვა. თუ შენახვის გარეშე გახვალთ, ამ "
                                       "გაშვებისას დასმული კითხვები შემდეგ თამაშებში შეიძლება განმეორდეს. "
                                       "გავიდეთ შენახვის გარეშე?"))
                .toStdString() +
            " [" + platform::ToDisplay(ui::Ps("დარჩენა")).toStdString() + "]";
    });
    const std::string prompt = Seen(seen, "prompt");
    EXPECT_EQ(Seen(seen, "exit"), "0");
    EXPECT_EQ(Seen(seen, "escaped"), "<not observed>");
    EXPECT_EQ(Seen(seen, "start"), "");
    EXPECT_EQ(Seen(seen, "first boxes"), "File access denied.");
    EXPECT_EQ(Seen(seen, "first prompts"), "");
    EXPECT_EQ(Seen(seen, "first open"), "yes");
    // Return presses the default button: stay.
    EXPECT_EQ(Seen(seen, "second boxes"), "File access denied.");
    EXPECT_EQ(Seen(seen, "second prompts"), prompt);
    EXPECT_EQ(Seen(seen, "second open"), "yes");
    EXPECT_EQ(Seen(seen, "third boxes"), "File access denied.");
    EXPECT_EQ(Seen(seen, "third prompts"), prompt);
    EXPECT_EQ(Seen(seen, "third open"), "no");
    // Nothing was written, and nothing left behind.
    EXPECT_EQ(Seen(seen, "changed"), "");
    EXPECT_EQ(ReadFile("number.txt"), kRegister);
}

// ---------------------------------------------------------------------------------------------------------
// Sounds: each of the seven cues, each fault a wave file can have. The message is the sound library's own
// description; what the game does after it depends on where the cue plays.

struct SoundFault {
    const char* name;
    std::function<void(const std::string& path)> make;
    std::string box; // what the player sees after the file's name
    // Made while the program runs, once the game has reached the cue's question: a missing folder would
    // already fail the cues of the questions before.
    bool whileRunning = false;
};

std::vector<SoundFault> SoundFaults() {
    return {
        {"Missing", [](const std::string& p) { fs::remove(p); }, "System error : No such file or directory."},
        {"FolderInItsPlace",
         [](const std::string& p) {
             fs::remove(p);
             fs::create_directory(p);
         },
         "Format not recognised."},
        {"SoundFolderMissing", [](const std::string&) { fs::remove_all("sound"); },
         "System error : No such file or directory.", true},
        {"Unreadable", [](const std::string& p) { fs::permissions(p, fs::perms::none); },
         "System error : Permission denied."},
        // Cut inside the format chunk of the ADPCM wave, where libsndfile reads the sample width.
        {"Truncated", [](const std::string& p) { fs::resize_file(p, 24); },
         "Error in ADPCM WAV file. Invalid bit width."},
        {"Garbage",
         [](const std::string& p) {
             std::string bytes;
             std::uint32_t x = 12345;
             for (int i = 0; i < 4096; ++i) {
                 x = x * 1103515245u + 12345u;
                 bytes += static_cast<char>(x >> 24);
             }
             WriteFile(p, bytes);
         },
         "Format not recognised."},
    };
}

void PrintTo(const SoundFault& fault, std::ostream* os) {
    *os << fault.name;
}

struct Cue {
    const char* file;
    int level;           // the question at which the cue is made to play
    std::string outcome; // how the game stands once the handler that played it and those after it have run
    int boxes;           // error boxes the trigger shows
};

const Cue kCues[] = {
    {"p.wav", 5, "level 6", 1},    // the choice stands, the suspense and the right blink go on
    {"y.wav", 1, "level 2", 1},    // the blink is counted to its end once, with one report
    {"y2.wav", 5, "level 6", 1},   //
    {"g2.wav", 1, "lost at 1", 1}, // the wrong blink ends the game as usual
    {"g.wav", 5, "lost at 5", 1},  //
    {"5050.wav", 1, "50:50 unused, 4 answers", 2}, // two clicks, two reports; the lifeline stays
    {"zali.wav", 1, "bars 0 0 0 0", 1},            // the bars keep the zeros of the click
};

void PrintTo(const Cue& cue, std::ostream* os) {
    *os << cue.file;
}

class CueFaults : public testing::TestWithParam<std::tuple<Cue, SoundFault>> {
  protected:
    testsupport::WorkingDirectory dir;
};

std::string Outcome(ProgramRun& run, const Cue& cue) {
    const std::string file = cue.file;
    auto& s = run.state();
    if (file == "p.wav" || file == "y.wav" || file == "y2.wav") {
        run.Click(run.boardWindow().AnswerLabel(run.Correct()));
        run.RunTimers([&] { return s.Level == cue.level + 1; });
        run.Settle(200);
        return "level " + std::to_string(s.Level);
    }
    if (file == "g2.wav" || file == "g.wav") {
        run.Click(run.boardWindow().AnswerLabel(run.Correct() % 4 + 1));
        run.RunTimers([&] { return !s.AudienceAvailable && !run.boardWindow().wrongBlinkTimer->Enabled(); });
        run.Settle(200);
        const bool over =
            !s.FiftyFiftyAvailable && !s.PhoneAvailable && !run.boardWindow().takeMoneyButton->isEnabled();
        return over ? "lost at " + std::to_string(s.Level) : "not over";
    }
    if (file == "5050.wav") {
        run.Click(run.boardWindow().LifelineIcon(game::Lifeline::FiftyFifty));
        run.Settle(200);
        run.Click(run.boardWindow().LifelineIcon(game::Lifeline::FiftyFifty));
        run.Settle(200);
        int shown = 0;
        for (int n = 1; n <= 4; ++n) {
            shown += run.boardWindow().AnswerCaption(n).empty() ? 0 : 1;
        }
        return std::string(s.FiftyFiftyAvailable ? "50:50 unused" : "50:50 used") + ", " +
               std::to_string(shown) + " answers";
    }
    run.Click(run.boardWindow().LifelineIcon(game::Lifeline::Audience));
    run.WaitUntil([&] { return !run.boxes.empty(); }, 30000);
    run.Settle(200);
    std::string bars = "bars";
    for (int n = 1; n <= 4; ++n) {
        bars += " " + std::to_string(run.program->AudienceWindow().Bar(n)->Progress());
    }
    return bars;
}

TEST_P(CueFaults, ReportedWithTheLibrarysTextAndTheGameGoesOn) {
    // Named references, not a structured binding, which clang 14 refuses to capture in the lambdas below.
    const Cue& cue = std::get<0>(GetParam());
    const SoundFault& fault = std::get<1>(GetParam());
    WriteGameFolder();
    OpenToAll();
    const std::string path = std::string("sound/") + cue.file;
    if (!fault.whileRunning) {
        fault.make(path);
    }
    const auto seen = RunObserved([&](Observations& observed) {
        const auto owned = ProgramRun::Make(observed);
        ProgramRun& run = *owned;
        run.program->Start();
        run.Settle(200);
        // The rows are about the reports and what the game does after them, not about the timers' periods.
        run.VirtualTimers();
        run.Click(run.boardWindow().newGameButton);
        run.PlayTo(cue.level);
        run.Settle(100);
        observed["before"] = run.TakeBoxes();
        if (fault.whileRunning) {
            fault.make(path);
        }
        const auto files = Snapshot();
        observed["outcome"] = Outcome(run, cue);
        observed["boxCount"] = std::to_string(run.boxes.size());
        observed["box"] = run.boxes.empty() ? "" : run.boxes.front();
        run.boxes.clear();
        // The next event: a new game starts as ever.
        run.Click(run.boardWindow().newGameButton);
        run.Settle(200);
        observed["newGame"] =
            "level " + std::to_string(run.state().Level) +
            (run.boardWindow().QuestionBox()->toPlainText().isEmpty() ? ", no question" : ", question shown");
        observed["newGameBox"] = run.TakeBoxes();
        observed["changed"] = Changed(files, Snapshot());
    });

    EXPECT_EQ(Seen(seen, "exit"), "0");
    EXPECT_EQ(Seen(seen, "escaped"), "<not observed>");
    EXPECT_EQ(Seen(seen, "before"), "");
    // Without the folder, every cue fails: from question 5 on the choice's suspense cue reports as well, and
    // first.
    const bool suspenseFailsToo = fault.whileRunning && cue.level >= 5 && cue.boxes == 1;
    EXPECT_EQ(Seen(seen, "box"), (suspenseFailsToo ? std::string("sound/p.wav") : path) + ": " + fault.box);
    EXPECT_EQ(Seen(seen, "boxCount"), std::to_string(cue.boxes + (suspenseFailsToo ? 1 : 0)));
    EXPECT_EQ(Seen(seen, "outcome"), cue.outcome);
    EXPECT_EQ(Seen(seen, "newGame"), "level 1, question shown");
    EXPECT_EQ(Seen(seen, "newGameBox"), "");
    // No file but the register, which every draw saves.
    EXPECT_EQ(Seen(seen, "changed"), "number.txt");
}

INSTANTIATE_TEST_SUITE_P(Rows, CueFaults,
                         testing::Combine(testing::ValuesIn(kCues), testing::ValuesIn(SoundFaults())),
                         [](const testing::TestParamInfo<std::tuple<Cue, SoundFault>>& paramInfo) {
                             std::string file = std::get<0>(paramInfo.param).file;
                             file = file.substr(0, file.find('.'));
                             return file + "_" + std::get<1>(paramInfo.param).name;
                         });

} // namespace
} // namespace faulttest

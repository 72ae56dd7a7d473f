// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a data file replaces it whole: what the folder holds before, during and after a write, whatever
// stands in the file's place and wherever the write fails.
#include "quizdata/TextFile.h"
#include "quizdata/WriteSteps.h"

#include "WorkingDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

using namespace quizdata;
using testsupport::ReadFile;
using testsupport::WorkingDirectory;
using testsupport::WriteFile;
namespace fs = std::filesystem;

namespace {

// The FileError raised by fn as "code: message", or "none".
std::string ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const FileError& e) {
        return std::to_string(e.Code) + ": " + e.what();
    }
    return "none";
}

// The names in a folder, hidden ones included.
std::set<std::string> Entries(const fs::path& folder = ".") {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        names.insert(e.path().filename().string());
    }
    return names;
}

unsigned Mode(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0xFFFF;
}

// More than one buffer's worth, so that the content is written out in several steps.
std::string NewContent() {
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        text += std::to_string(i) + "\r\n";
    }
    return text;
}

void Write(const std::string& name, const std::string& text) {
    TextFile f;
    f.OpenForWriting(name);
    f.WriteText(text);
    f.CloseFile();
}

// Acts on the n-th step of a write (counting from 1): fails it with `error`.
int stepToFail = 0;
int stepError = 0;
int stepsSeen = 0;
std::vector<WriteStep> stepLog;
int FailNthStep(WriteStep step) {
    stepLog.push_back(step);
    return ++stepsSeen == stepToFail ? stepError : 0;
}

class HookGuard {
  public:
    explicit HookGuard(WriteStepHook hook) { SetWriteStepHook(hook); }
    ~HookGuard() { SetWriteStepHook(nullptr); }
};

} // namespace

TEST(FileReplacing, PermissionBitsOfTheOldFileAreKeptAndANewFileFollowsTheUmask) {
    WorkingDirectory dir;
    WriteFile("results.txt", "old");
    chmod("results.txt", 0604);
    Write("results.txt", "new");
    EXPECT_EQ(ReadFile("results.txt"), "new");
    EXPECT_EQ(Mode("results.txt"), 0604u);

    const mode_t before = umask(027);
    Write("Number.txt", "0\r\n");
    umask(before);
    EXPECT_EQ(Mode("Number.txt"), 0640u);
    EXPECT_EQ(Entries(), (std::set<std::string>{"results.txt", "Number.txt"})); // nothing left beside them
}

TEST(FileReplacing, ALinkStaysALinkAndItsFinalTargetIsReplacedInItsOwnFolder) {
    WorkingDirectory dir;
    fs::create_directory("real");
    WriteFile("real/data.txt", "old");
    chmod("real/data.txt", 0640);
    fs::create_symlink("data.txt", "real/link.txt");    // a relative link, resolved from its own folder
    fs::create_symlink("real/link.txt", "results.txt"); // a chain of two
    Write("RESULTS.TXT", "new");
    EXPECT_EQ(fs::read_symlink("results.txt"), "real/link.txt");
    EXPECT_EQ(fs::read_symlink("real/link.txt"), "data.txt");
    EXPECT_EQ(ReadFile("real/data.txt"), "new");
    EXPECT_EQ(Mode("real/data.txt"), 0640u);
    EXPECT_EQ(Entries(), (std::set<std::string>{"real", "results.txt"}));
    EXPECT_EQ(Entries("real"), (std::set<std::string>{"data.txt", "link.txt"}));

    // A link to nothing yet: its target is made, the link kept.
    fs::create_symlink("real/fresh.txt", "number.txt");
    Write("number.txt", "0\r\n");
    EXPECT_TRUE(fs::is_symlink("number.txt"));
    EXPECT_EQ(ReadFile("real/fresh.txt"), "0\r\n");

    // A loop of links never ends in a file.
    fs::create_symlink("loop2", "loop1");
    fs::create_symlink("loop1", "loop2");
    EXPECT_EQ(ErrorOf([] { Write("loop1", "x"); }),
              std::to_string(ELOOP) + ": I/O error " + std::to_string(ELOOP));
}

TEST(FileReplacing, ADeviceIsRefusedAndNeverWrittenOrReplaced) {
    if (access("/dev/null", W_OK) != 0 || access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/null or /dev/full";
    }
    WorkingDirectory dir;
    fs::permissions(dir.path(), fs::perms::all);
    fs::create_symlink("/dev/null", "results.txt");
    fs::create_symlink("/dev/full", "number.txt");
    // Unprivileged, so that a replacement would fail rather than put a file in the place of a device.
    const int result = testsupport::RunUnprivileged([] {
        const std::string denied = std::to_string(filecode::AccessDenied) + ": File access denied";
        struct stat st;
        return ErrorOf([] { Write("results.txt", NewContent()); }) == denied &&
                       ErrorOf([] { Write("number.txt", "0\r\n"); }) == denied &&
                       stat("/dev/null", &st) == 0 && S_ISCHR(st.st_mode)
                   ? 0
                   : 1;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(fs::read_symlink("results.txt"), "/dev/null");
    EXPECT_EQ(fs::read_symlink("number.txt"), "/dev/full");
    EXPECT_EQ(Entries(), (std::set<std::string>{"number.txt", "results.txt"}));
}

TEST(FileReplacing, PipesAndSocketsAreRefusedAtOnceForWritingAndReading) {
    WorkingDirectory dir;
    ASSERT_EQ(mkfifo("number.txt", 0600), 0);
    ASSERT_EQ(mkfifo("results.txt", 0600), 0);
    const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s/question.txt", dir.path().c_str());
    ASSERT_EQ(bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // A pipe someone reads: opening it would not block, but writing the game's file into it is no file.
    const int reader = open("results.txt", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    alarm(20); // a write that waits for a reader ends the test instead of hanging it
    const std::string denied = std::to_string(filecode::AccessDenied) + ": File access denied";
    for (const char* name : {"number.txt", "results.txt", "question.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ErrorOf([&] { Write(name, "x"); }), denied);
        EXPECT_EQ(ErrorOf([&] {
                      TextFile f;
                      f.OpenForReading(name);
                  }),
                  denied);
    }
    alarm(0);
    char byte;
    EXPECT_EQ(read(reader, &byte, 1), 0); // nothing went into the pipe
    close(reader);
    close(socketFd);
    EXPECT_EQ(Entries(), (std::set<std::string>{"number.txt", "results.txt", "question.txt"}));
}

TEST(FileReplacing, ANameTooLongIsAnInvalidFilenameOnBothPathsAndALongOneStillWorks) {
    WorkingDirectory dir;
    const std::string tooLong(300, 'n');
    const std::string invalid = std::to_string(filecode::InvalidFilename) + ": Invalid filename";
    EXPECT_EQ(ErrorOf([&] {
                  TextFile f;
                  f.OpenForReading(tooLong);
              }),
              invalid);
    EXPECT_EQ(ErrorOf([&] { Write(tooLong, "x"); }), invalid);
    // The longest name a folder takes: the new file beside it must find a name of its own.
    const std::string longest(255, 'n');
    Write(longest, "x");
    EXPECT_EQ(ReadFile(longest), "x");
    EXPECT_EQ(Entries(), std::set<std::string>{longest});
}

TEST(FileReplacing, AReadOnlyFolderRefusesTheWriteAndKeepsTheFile) {
    WorkingDirectory dir;
    fs::permissions(dir.path(), fs::perms::all);
    fs::create_directory("locked");
    WriteFile("locked/number.txt", "3\r\n2\r\n5\r\n41\r\n");
    chmod("locked/number.txt", 0666); // the file itself may be written
    chmod("locked", 0555);
    const int code = testsupport::RunUnprivileged([] {
        try {
            Write("locked/Number.txt", "0\r\n");
        } catch (const FileError& e) {
            return e.Code;
        }
        return 0;
    });
    EXPECT_EQ(code, filecode::AccessDenied);
    EXPECT_EQ(ReadFile("locked/number.txt"), "3\r\n2\r\n5\r\n41\r\n");
    EXPECT_EQ(Entries("locked"), std::set<std::string>{"number.txt"});
}

TEST(FileReplacing, AHandleDroppedBeforeItsCloseLeavesTheOldFileAlone) {
    WorkingDirectory dir;
    WriteFile("results.txt", "old");
    {
        TextFile f;
        f.OpenForWriting("results.txt");
        f.WriteText(NewContent()); // some of it already written out to the new file
    }
    EXPECT_EQ(ReadFile("results.txt"), "old");
    EXPECT_EQ(Entries(), std::set<std::string>{"results.txt"});
}

// Every step of a write failed in turn: up to the rename the old file stays exactly as it was and nothing is
// left beside it; the error is the one the step's system call gives. The folder's flush after the rename
// cannot undo the write, so its failure is no failure.
TEST(FileReplacing, AFailureAtAnyStepKeepsTheOldFileWholeAndLeavesNothingBehind) {
    WorkingDirectory dir;
    const std::string old = "old\r\n";
    const std::string text = NewContent();
    HookGuard guard(&FailNthStep);
    stepError = EIO;
    stepToFail = 0;
    stepsSeen = 0;
    stepLog.clear();
    WriteFile("number.txt", old);
    Write("number.txt", text);
    const std::vector<WriteStep> steps = stepLog;
    const std::vector<WriteStep> expected = {WriteStep::CreateNew, WriteStep::WriteOut,  WriteStep::WriteOut,
                                             WriteStep::WriteOut,  WriteStep::SyncNew,   WriteStep::CloseNew,
                                             WriteStep::Replace,   WriteStep::SyncFolder};
    ASSERT_EQ(steps, expected);

    for (int n = 1; n <= static_cast<int>(steps.size()); ++n) {
        for (int error : {EIO, ENOSPC}) {
            SCOPED_TRACE("step " + std::to_string(n) + ", errno " + std::to_string(error));
            WriteFile("number.txt", old);
            chmod("number.txt", 0640);
            stepToFail = n;
            stepError = error;
            stepsSeen = 0;
            const std::string raised = ErrorOf([&] { Write("Number.txt", text); });
            const bool afterReplace = steps[static_cast<std::size_t>(n - 1)] == WriteStep::SyncFolder;
            if (afterReplace) {
                EXPECT_EQ(raised, "none");
                EXPECT_EQ(ReadFile("number.txt"), text);
            } else {
                EXPECT_EQ(raised, error == EIO ? "5: I/O error 5" : "101: Disk full");
                EXPECT_EQ(ReadFile("number.txt"), old);
            }
            EXPECT_EQ(Mode("number.txt"), 0640u);
            EXPECT_EQ(Entries(), std::set<std::string>{"number.txt"});
        }
    }
}

// In a folder everyone may write to and that is sticky, another user may plant a link to a file only its
// victim may write. The game follows a link there as the kernel's protected_symlinks rule would, whatever the
// system's setting: only the follower's own links and the folder owner's.
TEST(FileReplacing, ALinkInASharedStickyFolderIsFollowedOnlyWhenTheFollowerOrTheFolderOwnerMadeIt) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "planting another user's link needs root";
    }
    WorkingDirectory dir;
    fs::permissions(dir.path(), fs::perms::all);
    fs::create_directory("shared");
    chmod("shared", 01777);
    WriteFile("secret.txt", "secret");
    chmod("secret.txt", 0600);
    WriteFile("mine.txt", "mine");
    chmod("mine.txt", 0666);
    fs::create_symlink("../secret.txt", "shared/number.txt"); // planted by the other user
    ASSERT_EQ(lchown("shared/number.txt", 65534, 65534), 0);
    fs::create_symlink("../mine.txt", "shared/results.txt"); // the folder owner's
    fs::create_symlink("../mine.txt", "shared/own.txt");     // the other user's own, to its own file
    ASSERT_EQ(lchown("shared/own.txt", 65534, 65534), 0);

    const std::string denied = std::to_string(filecode::AccessDenied) + ": File access denied";
    EXPECT_EQ(ErrorOf([] { Write("shared/number.txt", "0\r\n"); }), denied);
    EXPECT_EQ(ErrorOf([] {
                  TextFile f;
                  f.OpenForReading("shared/number.txt");
              }),
              denied);
    EXPECT_EQ(ErrorOf([] { Write("shared/own.txt", "0\r\n"); }), denied);
    EXPECT_EQ(ReadFile("secret.txt"), "secret");
    EXPECT_TRUE(fs::is_symlink("shared/number.txt"));

    Write("shared/results.txt", "new"); // the folder owner's link is followed
    EXPECT_EQ(ReadFile("mine.txt"), "new");
    // The other user follows its own link and the folder owner's.
    EXPECT_EQ(testsupport::RunUnprivileged([] {
                  TextFile own;
                  own.OpenForReading("shared/own.txt");
                  TextFile owners;
                  owners.OpenForReading("shared/results.txt");
                  return own.ReadLine() == "new" && owners.ReadLine() == "new" ? 0 : 1;
              }),
              0);
    EXPECT_EQ(Entries("shared"), (std::set<std::string>{"number.txt", "results.txt", "own.txt"}));
}

namespace {

// Swaps the file about to be replaced for a link to another file, after the write has resolved its place.
int SwapForALink(WriteStep step) {
    if (step == WriteStep::CreateNew) {
        unlink("results.txt");
        symlink("victim.txt", "results.txt");
    }
    return 0;
}

} // namespace

TEST(FileReplacing, ALinkSwappedInAfterTheResolvingRedirectsNothing) {
    WorkingDirectory dir;
    WriteFile("results.txt", "old");
    WriteFile("victim.txt", "victim");
    {
        HookGuard guard(&SwapForALink);
        Write("results.txt", "new");
    }
    EXPECT_EQ(ReadFile("victim.txt"), "victim");
    EXPECT_FALSE(fs::is_symlink("results.txt")); // the rename put the new file in the link's place
    EXPECT_EQ(ReadFile("results.txt"), "new");
    EXPECT_EQ(Entries(), (std::set<std::string>{"results.txt", "victim.txt"}));
}

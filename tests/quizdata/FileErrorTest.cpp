// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizdata/TextFile.h"

#include "WorkingDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <tuple>

using namespace quizdata;
using testsupport::ReadFile;
using testsupport::WorkingDirectory;
using testsupport::WriteFile;

namespace {

// The FileError code raised by fn, or -1 when it raised none.
int CodeOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const FileError& e) {
        return e.Code;
    }
    return -1;
}

} // namespace

TEST(FileErrorMessages, FollowTheCodeTable) {
    // The numbers are what the player reads in "I/O error N": they are pinned here once more.
    const std::tuple<int, int, const char*> table[] = {
        {filecode::FileNotFound, 2, "File not found"},
        {filecode::InvalidFilename, 3, "Invalid filename"},
        {filecode::TooManyOpenFiles, 4, "Too many open files"},
        {filecode::AccessDenied, 5, "File access denied"},
        {filecode::ReadBeyondEnd, 100, "Read beyond end of file"},
        {filecode::DiskFull, 101, "Disk full"},
        {filecode::InvalidNumericInput, 106, "Invalid numeric input"},
        {filecode::NotOpen, 103, "I/O error 103"},
        {filecode::NotOpenForReading, 104, "I/O error 104"},
        {filecode::NotOpenForWriting, 105, "I/O error 105"},
        {32, 32, "I/O error 32"},
    };
    for (const auto& [code, number, message] : table) {
        EXPECT_EQ(code, number);
        const FileError e(code);
        EXPECT_EQ(e.Code, code);
        EXPECT_STREQ(e.what(), message);
    }
}

TEST(FileErrorMessages, SystemErrorsWithoutARowShowTheirOwnNumberNeverATableText) {
    // Error numbers that equal a code of the table must not borrow its text: an EIO (5) is no access refused.
    const std::pair<int, const char*> table[] = {
        {EIO, "I/O error 5"},
        {ESRCH, "I/O error 3"},
        {EINTR, "I/O error 4"},
        {ENETDOWN, "I/O error 100"},
        {ENETUNREACH, "I/O error 101"},
        {ENETRESET, "I/O error 102"},
        {ECONNABORTED, "I/O error 103"},
        {ECONNRESET, "I/O error 104"},
        {ENOBUFS, "I/O error 105"},
        {EISCONN, "I/O error 106"},
        {EBUSY, "I/O error 16"},
        // and those with a row keep it
        {ENOENT, "File not found"},
        {ENOTDIR, "Invalid filename"},
        {ENAMETOOLONG, "Invalid filename"},
        {EMFILE, "Too many open files"},
        {EACCES, "File access denied"},
        {EROFS, "File access denied"},
        {ENXIO, "File access denied"},
        {ENOSPC, "Disk full"},
        {EDQUOT, "Disk full"},
    };
    for (const auto& [err, message] : table) {
        EXPECT_STREQ(FileError::FromSystem(err).what(), message) << "errno " << err;
    }
}

TEST(FileErrorCodes, ProvokedOnThisMachine) {
    WorkingDirectory dir;
    std::filesystem::create_directory("folder");
    TextFile f;
    EXPECT_EQ(CodeOf([&] { f.OpenForReading("missing.txt"); }), filecode::FileNotFound);
    EXPECT_EQ(CodeOf([&] { f.OpenForReading("nofolder\\x.txt"); }), filecode::InvalidFilename);
    EXPECT_EQ(CodeOf([&] { f.OpenForWriting("nofolder\\x.txt"); }), filecode::InvalidFilename);
    EXPECT_EQ(CodeOf([&] { f.OpenForReading("folder"); }), filecode::AccessDenied);
    EXPECT_EQ(CodeOf([&] { f.OpenForWriting("FOLDER"); }), filecode::AccessDenied);
    EXPECT_EQ(f.mode(), TextFile::Mode::Closed);
    EXPECT_EQ(CodeOf([&] { f.CloseFile(); }), filecode::NotOpen);
    EXPECT_EQ(CodeOf([&] { f.ReadInteger(); }), filecode::NotOpenForReading);
    EXPECT_EQ(CodeOf([&] { f.WriteChar('x'); }), filecode::NotOpenForWriting);

    WriteFile("r.txt", "1\r\n");
    f.OpenForReading("r.txt");
    EXPECT_EQ(CodeOf([&] { f.WriteText("x"); }), filecode::NotOpenForWriting);
    f.OpenForWriting("w.txt");
    EXPECT_EQ(CodeOf([&] { f.ReadLine(); }), filecode::NotOpenForReading);
    f.CloseFile();
}

TEST(FileErrorCodes, ReadOnlyFileRefusedForWritingAndKept) {
    WorkingDirectory dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    WriteFile("results.txt", "5\r\nkept\r\n");
    chmod("results.txt", 0444);
    WriteFile("secret.txt", "x");
    chmod("secret.txt", 0000);
    const int writeCode = testsupport::RunUnprivileged([] {
        TextFile f;
        return CodeOf([&] { f.OpenForWriting("results.txt"); });
    });
    EXPECT_EQ(writeCode, filecode::AccessDenied);
    const int readCode = testsupport::RunUnprivileged([] {
        TextFile f;
        return CodeOf([&] { f.OpenForReading("secret.txt"); });
    });
    EXPECT_EQ(readCode, filecode::AccessDenied);
    EXPECT_EQ(ReadFile("results.txt"), "5\r\nkept\r\n");
}

// A device is no data file: writing one in place would put the game's lines over whatever it holds (a disk's
// first sector is its partition table). A full disk is met on a full file system (faults_tests).
TEST(FileErrorCodes, DevicesAreRefusedForWritingAtTheOpen) {
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/full";
    }
    WorkingDirectory dir;
    std::filesystem::create_symlink("/dev/full", "full.txt");
    TextFile f;
    EXPECT_EQ(CodeOf([&] { f.OpenForWriting("full.txt"); }), filecode::AccessDenied);
    EXPECT_EQ(f.mode(), TextFile::Mode::Closed); // released at once
    EXPECT_TRUE(std::filesystem::is_symlink("full.txt"));
}

TEST(FileErrorCodes, DevicesAndPipesAreRefusedForReading) {
    // Reading /dev/zero would skip blank bytes for ever; opening a pipe would wait for a writer for ever.
    WorkingDirectory dir;
    std::filesystem::create_symlink("/dev/zero", "results.txt");
    ASSERT_EQ(mkfifo("question.txt", 0600), 0);
    TextFile f;
    EXPECT_EQ(CodeOf([&] { f.OpenForReading("results.txt"); }), filecode::AccessDenied);
    EXPECT_EQ(CodeOf([&] { f.OpenForReading("question.txt"); }), filecode::AccessDenied);
    EXPECT_EQ(f.mode(), TextFile::Mode::Closed);
}

TEST(FileErrorCodes, TooManyOpenFiles) {
    WorkingDirectory dir;
    WriteFile("a.txt", "1");
    // Raise one error while descriptors are still free: a sanitizer's first type check of it needs one.
    EXPECT_EQ(CodeOf([] { throw FileError(filecode::FileNotFound); }), filecode::FileNotFound);
    rlimit old{};
    getrlimit(RLIMIT_NOFILE, &old);
    // Hold descriptors until the limit is reached, then the next open must say so.
    rlimit low = old;
    low.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> held;
    for (int fd; (fd = open("a.txt", O_RDONLY)) >= 0;) {
        held.push_back(fd);
    }
    TextFile f;
    const int code = CodeOf([&] { f.OpenForReading("a.txt"); });
    for (int fd : held) {
        close(fd);
    }
    setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_EQ(code, filecode::TooManyOpenFiles);
}

TEST(FileErrorCodes, FailedHandleIsReleasedAndTheFileUsableAgain) {
    WorkingDirectory dir;
    WriteFile("n.txt", "12abc\r\n");
    TextFile f;
    f.OpenForReading("n.txt");
    EXPECT_EQ(CodeOf([&] { f.ReadInteger(); }), filecode::InvalidNumericInput);
    EXPECT_EQ(f.mode(), TextFile::Mode::Closed);
    TextFile g;
    g.OpenForWriting("n.txt");
    g.WriteInteger(3);
    g.CloseFile();
    EXPECT_EQ(ReadFile("n.txt"), "3");
}

#include "quizdata/TextFile.h"

#include "WorkingDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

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
    const std::pair<int, const char*> table[] = {
        {2, "File not found"},          {3, "Invalid filename"},          {4, "Too many open files"},
        {5, "File access denied"},      {100, "Read beyond end of file"}, {101, "Disk full"},
        {106, "Invalid numeric input"}, {103, "I/O error 103"},           {32, "I/O error 32"},
    };
    for (const auto& [code, message] : table) {
        const FileError e(code);
        EXPECT_EQ(e.Code, code);
        EXPECT_STREQ(e.what(), message);
    }
}

TEST(FileErrorCodes, ProvokedOnThisMachine) {
    WorkingDirectory dir;
    std::filesystem::create_directory("folder");
    TextFile f;
    EXPECT_EQ(CodeOf([&] { OpenForReading(f, "missing.txt"); }), 2);
    EXPECT_EQ(CodeOf([&] { OpenForReading(f, "nofolder\\x.txt"); }), 3);
    EXPECT_EQ(CodeOf([&] { OpenForWriting(f, "nofolder\\x.txt"); }), 3);
    EXPECT_EQ(CodeOf([&] { OpenForReading(f, "folder"); }), 5);
    EXPECT_EQ(CodeOf([&] { OpenForWriting(f, "FOLDER"); }), 5);
    EXPECT_EQ(f.mode(), TextFile::Mode::Closed);
    EXPECT_EQ(CodeOf([&] { CloseFile(f); }), 103);
    EXPECT_EQ(CodeOf([&] { ReadInteger(f); }), 104);
    EXPECT_EQ(CodeOf([&] { WriteChar(f, 'x'); }), 105);

    WriteFile("r.txt", "1\r\n");
    OpenForReading(f, "r.txt");
    EXPECT_EQ(CodeOf([&] { WriteText(f, "x"); }), 105);
    OpenForWriting(f, "w.txt");
    EXPECT_EQ(CodeOf([&] { ReadLine(f); }), 104);
    CloseFile(f);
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
        return CodeOf([&] { OpenForWriting(f, "results.txt"); });
    });
    EXPECT_EQ(writeCode, 5);
    const int readCode = testsupport::RunUnprivileged([] {
        TextFile f;
        return CodeOf([&] { OpenForReading(f, "secret.txt"); });
    });
    EXPECT_EQ(readCode, 5);
    EXPECT_EQ(ReadFile("results.txt"), "5\r\nkept\r\n");
}

TEST(FileErrorCodes, DiskFullOnWrite) {
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/full";
    }
    WorkingDirectory dir;
    std::filesystem::create_symlink("/dev/full", "full.txt");
    TextFile f;
    OpenForWriting(f, "full.txt");
    WriteText(f, "data");
    EXPECT_EQ(CodeOf([&] { CloseFile(f); }), 101);
    EXPECT_EQ(f.mode(), TextFile::Mode::Closed); // released at once
}

TEST(FileErrorCodes, DevicesAndPipesAreRefusedForReading) {
    // Reading /dev/zero would skip blank bytes for ever; opening a pipe would wait for a writer for ever.
    WorkingDirectory dir;
    std::filesystem::create_symlink("/dev/zero", "results.txt");
    ASSERT_EQ(mkfifo("question.txt", 0600), 0);
    TextFile f;
    EXPECT_EQ(CodeOf([&] { OpenForReading(f, "results.txt"); }), 5);
    EXPECT_EQ(CodeOf([&] { OpenForReading(f, "question.txt"); }), 5);
    EXPECT_EQ(f.mode(), TextFile::Mode::Closed);
}

TEST(FileErrorCodes, TooManyOpenFiles) {
    WorkingDirectory dir;
    WriteFile("a.txt", "1");
    // Raise one error while descriptors are still free: a sanitizer's first type check of it needs one.
    EXPECT_EQ(CodeOf([] { throw FileError(2); }), 2);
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
    const int code = CodeOf([&] { OpenForReading(f, "a.txt"); });
    for (int fd : held) {
        close(fd);
    }
    setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_EQ(code, 4);
}

TEST(FileErrorCodes, FailedHandleIsReleasedAndTheFileUsableAgain) {
    WorkingDirectory dir;
    WriteFile("n.txt", "12abc\r\n");
    TextFile f;
    OpenForReading(f, "n.txt");
    EXPECT_EQ(CodeOf([&] { ReadInteger(f); }), 106);
    EXPECT_EQ(f.mode(), TextFile::Mode::Closed);
    TextFile g;
    OpenForWriting(g, "n.txt");
    WriteInteger(g, 3);
    CloseFile(g);
    EXPECT_EQ(ReadFile("n.txt"), "3");
}

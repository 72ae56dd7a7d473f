// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizdata/TextFile.h"

#include "ProcessIo.h"
#include "WorkingDirectory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <fstream>
#include <optional>
#include <string>

using namespace quizdata;
using testsupport::ReadFile;
using testsupport::WorkingDirectory;
using testsupport::WriteFile;

namespace {

struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> value; // nullopt: malformed
};

const IntegerCase integerCases[] = {
    {"0", 0},
    {"+7", 7},
    {"-0", 0},
    {"007", 7},
    {" 5", 5},
    {"   -12", -12},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"0000000000000000000042", 42},
    {"99999999999999999999", std::nullopt},
    {"$1F", 31},
    {"x10", 16},
    {"X10", 16},
    {"0x7fffffff", 2147483647},
    {"0X80000000", INT32_MIN},
    {"$FFFFFFFF", -1},
    {"$000000000001", 1},         // leading zeros are not significant
    {"$100000000", std::nullopt}, // nine significant digits
    {"0x", std::nullopt},
    {"$", std::nullopt},
    {"-$5", std::nullopt},
    {"+0x5", std::nullopt},
    {"$G", std::nullopt},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"5 ", std::nullopt},
    {"12abc", std::nullopt},
    {"\t5", std::nullopt}, // only spaces are skipped before a field
    {"1.5", std::nullopt},
    {"\xEF\xBB\xBF"
     "5",
     std::nullopt},
};

// Names the case by its text in the test listing.
void PrintTo(const IntegerCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class IntegerSyntax : public testing::TestWithParam<IntegerCase> {};

} // namespace

TEST_P(IntegerSyntax, TextToIntegerFollowsTheSyntax) {
    const IntegerCase& c = GetParam();
    if (c.value) {
        EXPECT_EQ(TextToInteger(c.text), *c.value) << '"' << c.text << '"';
    } else {
        try {
            TextToInteger(c.text);
            ADD_FAILURE() << '"' << c.text << "\" was accepted";
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(c.text) + "' is not a valid integer value");
        }
    }
}

// The case's text spelt in letters and digits, as test names must be: "-$5" is MinusDollar5.
std::string IntegerCaseName(const testing::TestParamInfo<IntegerCase>& paramInfo) {
    const std::string text = paramInfo.param.text;
    if (text.empty()) {
        return "Empty";
    }
    std::string name;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (std::isalnum(byte) != 0) {
            name += ch;
        } else if (ch == '+') {
            name += "Plus";
        } else if (ch == '-') {
            name += "Minus";
        } else if (ch == '$') {
            name += "Dollar";
        } else if (ch == ' ') {
            name += "Space";
        } else if (ch == '\t') {
            name += "Tab";
        } else if (ch == '.') {
            name += "Dot";
        } else {
            name += "Byte" + std::to_string(byte);
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, IntegerSyntax, testing::ValuesIn(integerCases), IntegerCaseName);

TEST(ReadIntegerField, SameSyntaxAsConversionForSingleFields) {
    WorkingDirectory dir;
    for (const IntegerCase& c : integerCases) {
        const std::string text = c.text;
        // Blanks end a field when reading, so only texts without inner blanks compare one to one.
        if (text.empty() || text.find_first_of(" \t") != std::string::npos) {
            continue;
        }
        WriteFile("f.txt", text + "\r\n");
        TextFile f;
        f.OpenForReading("f.txt");
        if (c.value) {
            EXPECT_EQ(f.ReadInteger(), *c.value) << text;
        } else {
            try {
                f.ReadInteger();
                ADD_FAILURE() << text << " was accepted";
            } catch (const FileError& e) {
                EXPECT_EQ(e.Code, filecode::InvalidNumericInput);
                EXPECT_STREQ(e.what(), "Invalid numeric input");
            }
        }
    }
}

TEST(ReadIntegerField, SkipsBlanksAndLinesAndSharesLines) {
    WorkingDirectory dir;
    WriteFile("f.txt", "\r\n\r\n \t 12 -3\r\n\x01\x1F$A\r\n12 abc\r\n9");
    TextFile f;
    f.OpenForReading("f.txt");
    EXPECT_EQ(f.ReadInteger(), 12);
    EXPECT_EQ(f.ReadInteger(), -3);
    f.SkipLine();
    EXPECT_EQ(f.ReadInteger(), 10); // control bytes count as blanks
    f.SkipLine();
    EXPECT_EQ(f.ReadInteger(), 12);
    f.SkipLine(); // drops " abc" with the line
    EXPECT_EQ(f.ReadInteger(), 9);
    EXPECT_EQ(f.ReadInteger(), 0); // past the end: 0, no error
    EXPECT_EQ(f.ReadLine(), "");
    f.SkipLine();
    f.CloseFile();
}

TEST(ReadIntegerField, AFieldStopsAfter32BytesAndTheRestIsReadNext) {
    WorkingDirectory dir;
    const std::string field(32, '1');
    WriteFile("f.txt", std::string(31, '0') + "7" + "5\r\n");
    TextFile f;
    f.OpenForReading("f.txt");
    EXPECT_EQ(f.ReadInteger(), 7);
    EXPECT_EQ(f.ReadInteger(), 5);

    WriteFile("g.txt", field + "\r\n");
    f.OpenForReading("g.txt");
    EXPECT_THROW(f.ReadInteger(), FileError);
}

TEST(ReadIntegerField, ByteOrderMarkFailsTheFirstField) {
    WorkingDirectory dir;
    WriteFile("f.txt", "\xEF\xBB\xBF"
                       "3 4 5\r\n");
    TextFile f;
    f.OpenForReading("f.txt");
    try {
        f.ReadInteger();
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(e.Code, filecode::InvalidNumericInput);
    }
}

struct LineEndCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines; // ReadLine then SkipLine, until the end
};

TEST(TextLines, LineEndsAreCrWithOptionalLf) {
    const LineEndCase cases[] = {
        {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
        {"CR alone", "one\rtwo\r", {"one", "two"}},
        {"CR CR LF keeps an empty line", "one\r\r\ntwo", {"one", "", "two"}},
        {"LF alone is an ordinary byte", "one\ntwo\nthree\n", {"one\ntwo\nthree\n"}},
        {"tab kept", "a\tb\r\n", {"a\tb"}},
        {"byte 26 ends the file", "one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw"}},
    };
    WorkingDirectory dir;
    for (const LineEndCase& c : cases) {
        WriteFile("f.txt", c.bytes);
        TextFile f;
        f.OpenForReading("f.txt");
        std::vector<std::string> got;
        for (int guard = 0; guard < 10 && !f.AtEndOfFile(); ++guard) {
            got.push_back(f.ReadLine());
            f.SkipLine();
        }
        EXPECT_EQ(got, c.lines) << c.name;
        EXPECT_EQ(f.ReadLine(), "") << c.name;
        EXPECT_EQ(f.ReadInteger(), 0) << c.name;
        f.CloseFile();
    }
}

TEST(TextLines, LfOnlyFileStillYieldsIntegers) {
    WorkingDirectory dir;
    WriteFile("f.txt", "1\n2\n3\n");
    TextFile f;
    f.OpenForReading("f.txt");
    EXPECT_EQ(f.ReadInteger(), 1);
    EXPECT_EQ(f.ReadInteger(), 2);
    f.SkipLine(); // no CR: skips to the end
    EXPECT_EQ(f.ReadInteger(), 0);
}

TEST(TextLines, LongLineIsReadWholeAcrossBuffers) {
    WorkingDirectory dir;
    std::string line;
    for (int i = 0; i < 3 * static_cast<int>(TextFile::BufferSize) + 17; ++i) {
        line += static_cast<char>('a' + i % 26);
    }
    WriteFile("f.txt", line + "\r\nnext\r\n");
    TextFile f;
    f.OpenForReading("f.txt");
    EXPECT_EQ(f.ReadLine(), line);
    f.SkipLine();
    EXPECT_EQ(f.ReadLine(), "next");
}

TEST(TextWriting, WritesDecimalAndCrLf) {
    WorkingDirectory dir;
    TextFile f;
    f.OpenForWriting("out.txt");
    f.WriteInteger(0);
    f.EndLine();
    f.WriteInteger(-5);
    f.EndLine();
    f.WriteInteger(INT32_MIN);
    f.EndLine();
    f.WriteText(std::string("\xC0\xC1 x", 4));
    f.WriteChar('0');
    f.EndLine();
    f.CloseFile();
    EXPECT_EQ(ReadFile("out.txt"), std::string("0\r\n-5\r\n-2147483648\r\n\xC0\xC1 x0\r\n"));
}

TEST(TextWriting, OldContentStaysUntilTheCloseAndReopenWritesTheBufferOut) {
    WorkingDirectory dir;
    WriteFile("out.txt", "old content\r\n");
    TextFile f;
    f.OpenForWriting("out.txt");
    EXPECT_EQ(ReadFile("out.txt"), "old content\r\n"); // replaced whole at the close, not emptied
    f.WriteChar('0');
    f.EndLine();
    EXPECT_EQ(ReadFile("out.txt"), "old content\r\n");
    f.OpenForReading("out.txt"); // reopening closes the writing, which puts the new content in place
    EXPECT_EQ(f.ReadInteger(), 0);
    EXPECT_EQ(ReadFile("out.txt"), "0\r\n");
}

TEST(TextWriting, LargeOutputPassesThroughTheSmallBuffer) {
    WorkingDirectory dir;
    TextFile f;
    f.OpenForWriting("big.txt");
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        f.WriteInteger(i);
        f.EndLine();
        expected += std::to_string(i) + "\r\n";
    }
    f.CloseFile();
    EXPECT_EQ(ReadFile("big.txt"), expected);
}

TEST(FileNames, MatchedWithoutRegardToCase) {
    WorkingDirectory dir;
    TextFile f;
    f.OpenForWriting("number.txt");
    f.WriteText("first");
    f.CloseFile();

    f.OpenForWriting("Number.txt"); // the same file, keeping its name on disk
    f.WriteText("second");
    f.CloseFile();
    EXPECT_EQ(ReadFile("number.txt"), "second");
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(e.path().filename(), "number.txt");
        ++entries;
    }
    EXPECT_EQ(entries, 1);

    f.OpenForReading("NUMBER.TXT");
    EXPECT_EQ(f.ReadLine(), "second");
    f.CloseFile();
}

TEST(FileNames, ExactMatchFirstElseFirstInNameOrder) {
    WorkingDirectory dir;
    WriteFile("b.TXT", "upper");
    WriteFile("B.txt", "lower");
    WriteFile("b.txt", "exact");
    TextFile f;
    f.OpenForReading("b.txt");
    EXPECT_EQ(f.ReadLine(), "exact");
    f.OpenForReading("b.Txt"); // no exact entry: "B.txt" sorts before "b.TXT"
    EXPECT_EQ(f.ReadLine(), "lower");
    f.CloseFile();
}

TEST(FileNames, BackslashSeparatesFoldersMatchedTheSameWay) {
    WorkingDirectory dir;
    std::filesystem::create_directory("Sound");
    WriteFile("Sound/P.wav", "riff");
    TextFile f;
    f.OpenForReading("sound\\p.WAV");
    EXPECT_EQ(f.ReadLine(), "riff");
    f.CloseFile();
}

// Every read is bounded whatever the file holds: a text field in memory by MaxTextField, the bytes read by
// the open's limit, and either is told by CutShort.
TEST(TextFileBounds, ALongLineGivesItsStartAndTheNextLineIsReadAsUsual) {
    WorkingDirectory dir;
    const std::string longest(TextFile::MaxTextField, 'n');
    WriteFile("q.txt", longest + "\r\n" + longest + "nn\r\nnext\r\n");
    TextFile f;
    f.OpenForReading("q.txt");
    EXPECT_EQ(f.ReadLine(), longest);
    EXPECT_FALSE(f.CutShort()); // as long as a field may be
    f.SkipLine();
    EXPECT_EQ(f.ReadLine(), longest);
    EXPECT_TRUE(f.CutShort());
    f.SkipLine(); // drops the rest of the long line and its end
    EXPECT_EQ(f.ReadLine(), "next");
}

TEST(TextFileBounds, PastItsReadLimitAFileReadsAsEnded) {
    WorkingDirectory dir;
    const std::string text = "5\r\n" + std::string(100, ' ') + "7\r\n";
    WriteFile("n.txt", text);
    TextFile f;
    f.OpenForReading("n.txt", 50);
    EXPECT_EQ(f.ReadInteger(), 5);
    EXPECT_EQ(f.ReadInteger(), 0);
    EXPECT_TRUE(f.AtEndOfFile());
    EXPECT_TRUE(f.CutShort());
    f.OpenForReading("n.txt", text.size()); // a limit the file just fits is no cut
    EXPECT_EQ(f.ReadInteger(), 5);
    EXPECT_EQ(f.ReadInteger(), 7);
    f.SkipLine();
    EXPECT_TRUE(f.AtEndOfFile());
    EXPECT_FALSE(f.CutShort());
}

// A 2 GB file of nothing (sparse, every byte 0, a blank) read as far as the reader wants: the handle reads no
// more than its limit, however far the file goes.
TEST(TextFileBounds, AFileOfTwoGigabytesIsReadNoFurtherThanTheLimit) {
    WorkingDirectory dir;
    { std::ofstream out("big.txt"); }
    ASSERT_EQ(truncate("big.txt", std::int64_t{2} << 30), 0);
    if (testsupport::BytesReadSoFar() < 0) {
        GTEST_SKIP() << "no /proc/self/io";
    }
    for (const std::uint64_t limit : {std::uint64_t{1} << 20, TextFile::DefaultReadLimit}) {
        const long long before = testsupport::BytesReadSoFar();
        TextFile f;
        f.OpenForReading("big.txt", limit);
        EXPECT_EQ(f.ReadInteger(), 0);
        f.SkipLine();
        EXPECT_EQ(f.ReadLine(), "");
        EXPECT_TRUE(f.CutShort());
        const long long read = testsupport::BytesReadSoFar() - before;
        EXPECT_GE(read, static_cast<long long>(limit));
        EXPECT_LE(read, static_cast<long long>(limit) + 64 * 1024); // the limit, and what reading /proc takes
    }
}

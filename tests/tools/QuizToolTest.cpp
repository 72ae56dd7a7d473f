#include "WorkingDirectory.h"
#include "quizdata/GeorgianText.h"
#include "quizdata/QuestionPool.h"
#include "tools/quiztool/Commands.h"
#include "tools/quiztool/PoolCheck.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

const std::array<const char*, 4> AnswerWords = {"პირველი", "მეორე", "მესამე", "მეოთხე"};

// A well-formed tier source: question k (from 1) stands on line 6k - 5 and has its right answer at place
// (k - 1) % 4 + 1, so a tier of a multiple of four questions splits its right answers evenly.
std::string TierSource(int tier, int size) {
    std::string s;
    for (int k = 1; k <= size; ++k) {
        const std::string id = std::to_string(tier) + "." + std::to_string(k);
        s += (k > 1 ? "\n" : "") + std::string("? საცდელი Quiz ") + id + "?\n";
        for (int p = 1; p <= 4; ++p) {
            s += ((k - 1) % 4 + 1 == p ? "= " : "- ") + std::string(AnswerWords[std::size_t(p - 1)]) + " " +
                 id + "\n";
        }
    }
    return s;
}

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

Outcome RunTool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    Outcome o;
    o.status = quiztool::Run(args, out, err);
    o.out = out.str();
    o.err = err.str();
    return o;
}

void WriteSources(int size1, int size2, int size3) {
    WriteFile("tier1.txt", TierSource(1, size1));
    WriteFile("tier2.txt", TierSource(2, size2));
    WriteFile("tier3.txt", TierSource(3, size3));
}

const std::vector<std::string> CheckSources = {"check", "tier1.txt", "tier2.txt", "tier3.txt"};
const std::vector<std::string> BuildPool = {"build", "question.txt", "tier1.txt", "tier2.txt", "tier3.txt"};

void ReplaceOnce(std::string& text, const std::string& find, const std::string& replace) {
    const std::size_t at = text.find(find);
    ASSERT_NE(at, std::string::npos) << "fixture lacks " << find;
    text.replace(at, find.size(), replace);
}

TEST(QuizToolCheck, AWellFormedPoolPassesAsSourcesAndBuilt) {
    testsupport::WorkingDirectory dir;
    WriteSources(8, 8, 12);
    const Outcome sources = RunTool(CheckSources);
    EXPECT_EQ(sources.status, 0) << sources.err;
    EXPECT_EQ(sources.err, "");
    EXPECT_NE(sources.out.find("tier 3: 12 questions (right answer at places 1-4: 3 3 3 3)"),
              std::string::npos)
        << sources.out;
    EXPECT_NE(sources.out.find("0 error(s), 0 warning(s)"), std::string::npos) << sources.out;

    ASSERT_EQ(RunTool(BuildPool).status, 0);
    const Outcome built = RunTool({"check", "question.txt"});
    EXPECT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(built.err, "");
}

// One broken fixture per rule: a base pool of three sound tiers, one text changed, and the fragment of the
// message that names the fault (with file and line where the fault has one).
struct BrokenCase {
    const char* name;
    int file; // 1..3 a source tier, 0 the built question.txt
    const char* find;
    const char* replace;
    const char* fragment;
    bool everywhere = false; // replace every occurrence, not the first only
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

const BrokenCase BrokenCases[] = {
    {"NoRightAnswer", 1, "= პირველი 1.1", "- პირველი 1.1", "tier1.txt:1: no answer is marked right"},
    {"TwoRightAnswers", 2, "- მეოთხე 2.3", "= მეოთხე 2.3",
     "tier2.txt:17: answers 3 and 4 are all marked right"},
    {"ThreeAnswers", 1, "- მეოთხე 1.2\n", "",
     "tier1.txt:7: the question has 3 answer lines, it needs exactly four"},
    {"FiveAnswers", 1, "- მეოთხე 1.2\n", "- მეოთხე 1.2\n- მეხუთე 1.2\n", "tier1.txt:12: a fifth answer"},
    {"MissingBlankLine", 1, "- მეოთხე 1.1\n\n", "- მეოთხე 1.1\n",
     "tier1.txt:6: a new question starts here: put an empty line before it"},
    {"NoBlankAfterMarker", 3, "? საცდელი Quiz 3.2", "?საცდელი Quiz 3.2", "tier3.txt:7: put a blank between"},
    {"UnmarkedAnswer", 1, "- მესამე 1.1", "მესამე 1.1", "tier1.txt:4: an answer starts with \"= \""},
    {"CommentInsideQuestion", 1, "- მეორე 1.1\n", "- მეორე 1.1\n# შენიშვნა\n",
     "tier1.txt:4: a comment inside a question"},
    {"NoGeorgianPsByte", 2, "მესამე 2.5", "მესამე Ёлка",
     "tier2.txt:28: answer 3 holds \"Ё\" (U+0401), which has "
     "no GEORGIAN-PS byte"},
    {"InvalidUtf8", 1, "მეორე 1.2", "\xC3\x28", "tier1.txt:9: answer 2 is not valid UTF-8"},
    {"ControlCharacter", 1, "საცდელი Quiz 1.4", "საცდელი\tQuiz 1.4",
     "tier1.txt:19: the question holds a tab"},
    {"EmptyQuestion", 2, "? საცდელი Quiz 2.8?", "? ", "tier2.txt:43: the question is empty"},
    {"EmptyAnswer", 3, "- მეოთხე 3.1", "-   ", "tier3.txt:5: answer 4 is empty"},
    {"DuplicateAcrossTiers", 3, "საცდელი Quiz 3.6?", "საცდელი   QUIZ 1.6? ",
     "tier3.txt:31: the same question as tier1.txt:31"},
    {"DuplicateWithinTier", 2, "საცდელი Quiz 2.7?", "საცდელი quiz 2.2?",
     "tier2.txt:37: the same question as tier2.txt:7"},
    {"SameAnswerTwice", 1, "- მესამე 1.1", "- მეორე 1.1", "tier1.txt:4: answer 3 is the same as answer 2"},
    {"QuestionTooLong", 1, "საცდელი Quiz 1.3?",
     "რომელი ქალაქია საქართველოს დედაქალაქი და რომელ მდინარეზე დგას იგი, თუ ისტორიულ წყაროებს "
     "გავითვალისწინებთ "
     "და ძველ რუკებსაც ერთად შევხედავთ?",
     "tier1.txt:13: the question wraps into 4 lines of the 361-pixel box, at most 2 fit: shorten it"},
    {"AnswerTooWide", 2, "მეორე 2.4", "ძალიან გრძელი პასუხი, რომელიც არ ეტევა",
     "tier2.txt:21: answer 2 is 247 px wide, at most 150 fit: shorten it"},
    {"PositionSpread", 3, "= პირველი 3.5\n- მეორე 3.5", "- პირველი 3.5\n= მეორე 3.5",
     "tier3.txt: tier 3: place 1 holds the right answer of 2 of 12 questions; each place needs 22% to 28% (3 "
     "to 3)"},
    {"CorrectNumberOutOfRange", 0, "\r\n1\r\n", "\r\n5\r\n",
     "question.txt:7: the right answer's number is 5, it "
     "must be 1 to 4"},
    {"CorrectNumberNoNumber", 0, "\r\n1\r\n", "\r\nx\r\n",
     "question.txt:7: the correct-answer line \"x\" is no "
     "number"},
    {"GameLoaderFails", 0, "\r\n1\r\n", "\r\nx\r\n",
     "question.txt: the game cannot load it: \"'x' is not a valid "
     "integer value\""},
    {"FewerQuestionsThanCounts", 0, "8 8 12", "8 8 13",
     "question.txt:170: the file ends after 28 of the 29 "
     "questions"},
    {"MalformedHeader", 0, "8 8 12", "8x 8 12",
     "question.txt:1: the game stops here with \"Invalid numeric "
     "input\""},
    {"LineFeedInText", 0, "1.1?\r\n", "1.1?\n", "question.txt:2: the question holds a line feed"},
    {"LineFeedLineEnds", 0, "\r\n", "\n", "question.txt: its lines end in LF alone, the game needs CR LF",
     true},
    {"TextAfterTheLastQuestion", 0, "8 8 12", "8 8 8",
     "question.txt:146: warning: the game reads no further"},
};

class QuizToolBroken : public testing::TestWithParam<BrokenCase> {};

TEST_P(QuizToolBroken, CheckNamesTheFault) {
    const BrokenCase& c = GetParam();
    testsupport::WorkingDirectory dir;
    WriteSources(8, 8, 12);
    std::vector<std::string> args = CheckSources;
    if (c.file == 0) {
        ASSERT_EQ(RunTool(BuildPool).status, 0);
        args = {"check", "question.txt"};
    }
    const std::string name = c.file == 0 ? "question.txt" : "tier" + std::to_string(c.file) + ".txt";
    std::string text = ReadFile(name);
    ReplaceOnce(text, c.find, c.replace);
    for (std::size_t at = text.find(c.find); c.everywhere && at != std::string::npos;
         at = text.find(c.find, at)) {
        text.replace(at, std::strlen(c.find), c.replace);
        at += std::strlen(c.replace);
    }
    WriteFile(name, text);

    const Outcome o = RunTool(args);
    EXPECT_NE(o.err.find(c.fragment), std::string::npos) << o.err;
    const bool warningOnly = std::string(c.fragment).find("warning:") != std::string::npos;
    EXPECT_EQ(o.status, warningOnly ? 0 : 1) << o.err;
}

INSTANTIATE_TEST_SUITE_P(OneFixturePerRule, QuizToolBroken, testing::ValuesIn(BrokenCases),
                         [](const testing::TestParamInfo<BrokenCase>& paramInfo) {
                             return paramInfo.param.name;
                         });

// Of 50 questions, 22% and 28% are 11 and 14 exactly: the bounds themselves pass, one step beyond fails.
TEST(QuizToolCheck, PositionSpreadBoundsAreInclusive) {
    struct Split {
        std::array<int, 4> places;
        const char* fault; // nullptr: passes
    };
    const Split splits[] = {
        {{11, 14, 14, 11}, nullptr},
        {{10, 14, 14, 12}, "place 1 holds the right answer of 10 of 50 questions"},
        {{11, 15, 13, 11}, "place 2 holds the right answer of 15 of 50 questions"},
    };
    const quiztool::BoardFit fit;
    for (const Split& split : splits) {
        quiztool::Tier tier;
        tier.file = "tier.txt";
        for (int p = 1; p <= 4; ++p) {
            for (int i = 0; i < split.places[static_cast<std::size_t>(p - 1)]; ++i) {
                quiztool::Entry e;
                e.texts = {"Quiz " + std::to_string(tier.entries.size()), "ა", "ბ", "გ", "დ"};
                e.correct = p;
                e.line = static_cast<int>(tier.entries.size()) * 6 + 1;
                tier.entries.push_back(e);
            }
        }
        quiztool::Diagnostics diags;
        quiztool::CheckTier(tier, 1, fit, {}, diags);
        std::string all;
        for (const quiztool::Diagnostic& d : diags.items()) {
            all += quiztool::Format(d) + "\n";
        }
        if (split.fault == nullptr) {
            EXPECT_EQ(all, "");
        } else {
            EXPECT_EQ(diags.errors(), 1) << all;
            EXPECT_NE(all.find(split.fault), std::string::npos) << all;
        }
    }
}

TEST(QuizToolCheck, TierSizesThatStarveTheDraw) {
    testsupport::WorkingDirectory dir;
    // Tier 1 of 4 is below the five a game needs; tier 2 of 8 is below tier 3 (20) less 10.
    WriteSources(4, 8, 20);
    const Outcome o = RunTool(CheckSources);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("tier1.txt: tier 1 holds 4 questions, at least 5 keep the draw supplied: add 1"),
              std::string::npos)
        << o.err;
    EXPECT_NE(
        o.err.find("tier2.txt: tier 2 holds 8 questions and tier 3 holds 20; tier 2 needs at least tier 3 "
                   "less 10 (10) to keep the draw supplied: add 2"),
        std::string::npos)
        << o.err;
    // Tier 1 (4) is below 10 as well; a tier 1 of ten would pass.
    EXPECT_NE(o.err.find("tier 1 needs at least tier 3 less 10 (10)"), std::string::npos) << o.err;
}

TEST(QuizToolCheck, MinimumPerTierWarnsAndStrictFails) {
    testsupport::WorkingDirectory dir;
    WriteSources(8, 8, 12);
    std::vector<std::string> args = {"check", "--min-per-tier", "10", "tier1.txt", "tier2.txt", "tier3.txt"};
    const Outcome lenient = RunTool(args);
    EXPECT_EQ(lenient.status, 0) << lenient.err;
    EXPECT_NE(lenient.err.find("tier1.txt: warning: tier 1 holds 8 questions, fewer than 10: add 2"),
              std::string::npos)
        << lenient.err;
    EXPECT_EQ(lenient.err.find("tier 3 holds 12 questions, fewer"), std::string::npos) << lenient.err;
    args.insert(args.begin() + 1, "--strict");
    EXPECT_EQ(RunTool(args).status, 1);
}

TEST(QuizToolRoundTrip, BuildThenExtractGivesTheSourcesBack) {
    testsupport::WorkingDirectory dir;
    // Comments and Windows line ends in the sources; neither survives into the pool.
    const std::array<std::string, 3> plain = {TierSource(1, 8), TierSource(2, 8), TierSource(3, 12)};
    std::string first = "# ზოგადი ცოდნა\n" + plain[0];
    for (std::size_t at = first.find('\n'); at != std::string::npos; at = first.find('\n', at + 2)) {
        first.insert(at, "\r");
    }
    WriteFile("tier1.txt", first);
    WriteFile("tier2.txt", "# სკოლა\n\n" + plain[1] + "\n# ბოლო\n");
    WriteFile("tier3.txt", "\xEF\xBB\xBF" + plain[2]);

    const Outcome built = RunTool(BuildPool);
    ASSERT_EQ(built.status, 0) << built.err;
    const std::string pool = ReadFile("question.txt");
    EXPECT_EQ(pool.substr(0, 8), "8 8 12\r\n");
    EXPECT_EQ(pool.find("\n", 0) + 1, 8u);
    std::size_t lines = 0;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        if (pool[i] == '\n') {
            ASSERT_EQ(pool[i - 1], '\r') << "a line of question.txt ends without CR at byte " << i;
            ++lines;
        }
    }
    EXPECT_EQ(lines, 1u + 6u * 28u);

    // The game's own loader sees the texts as GEORGIAN-PS bytes and the right answers at their places.
    WriteFile("number.txt", "0\r\n");
    quizdata::QuestionPool game;
    game.LoadQuestionPool();
    EXPECT_EQ(game.Tier1Count, 8);
    EXPECT_EQ(game.Tier2Count, 8);
    EXPECT_EQ(game.Tier3Count, 12);
    EXPECT_EQ(game.QuestionBank[10].Question, quizdata::Utf8ToGeorgian("საცდელი Quiz 2.2?"));
    EXPECT_EQ(game.QuestionBank[10].Answer2, quizdata::Utf8ToGeorgian("მეორე 2.2"));
    EXPECT_EQ(game.QuestionBank[10].Correct, 2);
    EXPECT_EQ(game.QuestionBank[28].Correct, 4);

    const Outcome extracted = RunTool({"extract", "question.txt", "edit"});
    ASSERT_EQ(extracted.status, 0) << extracted.err;
    for (std::size_t t = 0; t < 3; ++t) {
        EXPECT_EQ(ReadFile("edit/tier" + std::to_string(t + 1) + ".txt"), plain[t]) << "tier " << t + 1;
    }
    // And the extracted sources build the very same pool.
    ASSERT_EQ(RunTool({"build", "again.txt", "edit/tier1.txt", "edit/tier2.txt", "edit/tier3.txt"}).status,
              0);
    EXPECT_EQ(ReadFile("again.txt"), pool);
}

TEST(QuizToolRoundTrip, ExtractKeepsExistingSourcesAndRefusesWhatSourcesCannotHold) {
    testsupport::WorkingDirectory dir;
    WriteSources(8, 8, 12);
    ASSERT_EQ(RunTool(BuildPool).status, 0);
    // Extracting over an author's sources would lose their work.
    const Outcome over = RunTool({"extract", "question.txt", "."});
    EXPECT_EQ(over.status, 1);
    EXPECT_NE(over.err.find("tier1.txt: cannot create it: File exists"), std::string::npos) << over.err;
    EXPECT_EQ(ReadFile("tier1.txt"), TierSource(1, 8));

    std::string pool = ReadFile("question.txt");
    ReplaceOnce(pool, "\r\n4\r\n", "\r\n7\r\n");
    WriteFile("question.txt", pool);
    const Outcome bad = RunTool({"extract", "question.txt", "edit"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("question.txt:25: the right answer's number is 7"), std::string::npos) << bad.err;
    EXPECT_FALSE(std::filesystem::exists("edit/tier1.txt"));
}

TEST(QuizToolBuild, RefusesTextsTheGameCannotStoreAndWritesNothing) {
    testsupport::WorkingDirectory dir;
    WriteSources(8, 8, 12);
    std::string text = ReadFile("tier2.txt");
    ReplaceOnce(text, "მეორე 2.1", "мир");
    WriteFile("tier2.txt", text);
    const Outcome o = RunTool(BuildPool);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("tier2.txt:3: answer 2 holds \"м\" (U+043C), which has no GEORGIAN-PS byte"),
              std::string::npos)
        << o.err;
    EXPECT_FALSE(std::filesystem::exists("question.txt"));
}

// The installed program itself: its exit status is what CI and an author's scripts see.
int RunProgram(const std::string& arguments) {
    const int status =
        std::system((std::string(QUIZTOOL_PATH) + " " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(QuizToolProgram, ExitStatusTellsSuccessFaultAndMisuse) {
    testsupport::WorkingDirectory dir;
    WriteSources(8, 8, 12);
    EXPECT_EQ(RunProgram("build question.txt tier1.txt tier2.txt tier3.txt"), 0);
    EXPECT_EQ(RunProgram("check question.txt"), 0);
    EXPECT_EQ(RunProgram("check tier1.txt tier2.txt tier3.txt"), 0);
    EXPECT_EQ(RunProgram("check missing.txt"), 1);
    EXPECT_EQ(RunProgram("build out.txt tier1.txt tier2.txt missing.txt"), 1);
    EXPECT_FALSE(std::filesystem::exists("out.txt"));
    EXPECT_EQ(RunProgram("frobnicate"), 2);
    EXPECT_EQ(RunProgram("build question.txt"), 2);
    WriteFile("tier3.txt", "? კითხვა\n- ერთი\n");
    EXPECT_EQ(RunProgram("check tier1.txt tier2.txt tier3.txt"), 1);
}

} // namespace

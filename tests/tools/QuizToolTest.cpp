// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultSupport.h"
#include "WorkingDirectory.h"
#include "base/GeorgianText.h"
#include "quizdata/QuestionPool.h"
#include "tools/quiztool/Commands.h"
#include "tools/quiztool/PoolCheck.h"
#include "tools/quiztool/Utf8.h"
#include "tools/quiztool/Wording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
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
    // Forms a lenient decoder takes for characters: "/" in two bytes, a UTF-16 surrogate, beyond U+10FFFF.
    {"OverlongUtf8", 1, "მეორე 1.2", "a\xC0\xAF",
     "tier1.txt:9: answer 2 is not valid UTF-8: it holds an overlong form of U+002F (bytes C0 AF)"},
    {"SurrogateInUtf8", 2, "საცდელი Quiz 2.3", "საცდელი \xED\xA0\x80",
     "tier2.txt:13: the question is not valid UTF-8: it holds the surrogate U+D800 (bytes ED A0 80)"},
    {"BeyondUnicodeInUtf8", 3, "მესამე 3.4", "\xF4\x90\x80\x80",
     "tier3.txt:22: answer 3 is not valid UTF-8: it holds a code point beyond U+10FFFF (bytes F4 90 80 80)"},
    {"ControlCharacter", 1, "საცდელი Quiz 1.4", "საცდელი\tQuiz 1.4",
     "tier1.txt:19: the question holds a tab"},
    {"EmptyQuestion", 2, "? საცდელი Quiz 2.8?", "? ", "tier2.txt:43: the question is empty"},
    {"LoneQuestionMark", 1, "? საცდელი Quiz 1.5?", "?", "tier1.txt:25: the question is empty"},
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
    {"QuotationNotClosed", 1, "საცდელი Quiz 1.3?", "საცდელი „Quiz 1.3?",
     "tier1.txt:13: the question opens a quotation with „ that no “ closes"},
    {"QuotationNotOpened", 2, "მეორე 2.4", "მეორე“ 2.4", "tier2.txt:21: answer 2 closes a quotation with “"},
    {"TwoBlanksInARow", 1, "საცდელი Quiz 1.4?", "საცდელი  Quiz 1.4?",
     "tier1.txt:19: the question has two blanks in a row"},
    {"BlankBeforeAComma", 2, "მეორე 2.5", "მეორე , 2.5", "tier2.txt:27: answer 2 has a blank before \",\""},
    {"TrailingBlank", 3, "- მესამე 3.2", "- მესამე 3.2 ", "tier3.txt:10: answer 3 ends with a blank"},
    {"QuestionWithoutQuestionMark", 2, "საცდელი Quiz 2.5?", "საცდელი Quiz 2.5.",
     "tier2.txt:25: the question ends in \".\": end it with \"?\", or with \":\" for a completion"},
    {"DatedWord", 3, "საცდელი Quiz 3.3?", "ვინ არის ამჟამად Quiz 3.3?",
     "tier3.txt:13: warning: the question holds \"ამჟამად\", a word that dates the fact"},
    {"GiveAway", 1, "საცდელი Quiz 1.1?", "რომელია პირველის Quiz 1.1?",
     "tier1.txt:2: warning: the right answer's word \"პირველი\" stands in the question (\"პირველის\")"},
    // The right answer at place 2 made the longest in its three questions: 6 of tier 3's 12 (the three at
    // place 1 are already the longest).
    {"RightAnswerLongest", 3, "= მეორე", "= მეორე სიტყვა",
     "tier3.txt: tier 3: the right answer is the longest of the four in 6 of 12 questions, more than 30% "
     "(3): "
     "a player could guess by length; lengthen a wrong answer or shorten the right one in 3 of the questions "
     "at lines 1, 7, 25, 31, 49, 55",
     true},
};

// Makes the case's change in the file name.
void Break(const BrokenCase& c, const std::string& name) {
    std::string text = ReadFile(name);
    ReplaceOnce(text, c.find, c.replace);
    for (std::size_t at = text.find(c.find); c.everywhere && at != std::string::npos;
         at = text.find(c.find, at)) {
        text.replace(at, std::strlen(c.find), c.replace);
        at += std::strlen(c.replace);
    }
    WriteFile(name, text);
}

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
    Break(c, name);

    const Outcome o = RunTool(args);
    EXPECT_NE(o.err.find(c.fragment), std::string::npos) << o.err;
    const bool warningOnly = std::string(c.fragment).find("warning:") != std::string::npos;
    EXPECT_EQ(o.status, warningOnly ? 0 : 1) << o.err;
}

// What check rejects in the sources, build refuses with the same message and writes nothing, not even over an
// old pool; a warning is printed and the pool written.
class QuizToolBuildRefuses : public testing::TestWithParam<BrokenCase> {};

TEST_P(QuizToolBuildRefuses, WhatCheckRejects) {
    const BrokenCase& c = GetParam();
    testsupport::WorkingDirectory dir;
    WriteSources(8, 8, 12);
    WriteFile("question.txt", "old pool");
    const std::string name = "tier" + std::to_string(c.file) + ".txt";
    Break(c, name);

    const Outcome o = RunTool(BuildPool);
    EXPECT_NE(o.err.find(c.fragment), std::string::npos) << o.err;
    if (std::string(c.fragment).find("warning:") != std::string::npos) {
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_NE(o.out.find("questions written, 1 warning(s)"), std::string::npos) << o.out;
        EXPECT_NE(ReadFile("question.txt"), "old pool");
    } else {
        EXPECT_EQ(o.status, 1) << o.err;
        EXPECT_NE(o.err.find("quiztool: question.txt not written"), std::string::npos) << o.err;
        EXPECT_EQ(ReadFile("question.txt"), "old pool");
    }
}

std::string CaseName(const testing::TestParamInfo<BrokenCase>& paramInfo) {
    return paramInfo.param.name;
}

INSTANTIATE_TEST_SUITE_P(OneFixturePerRule, QuizToolBroken, testing::ValuesIn(BrokenCases), CaseName);

// The faults of the sources, which are what build reads.
std::vector<BrokenCase> SourceCases() {
    std::vector<BrokenCase> cases;
    std::copy_if(std::begin(BrokenCases), std::end(BrokenCases), std::back_inserter(cases),
                 [](const BrokenCase& c) { return c.file != 0; });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(OneFixturePerRule, QuizToolBuildRefuses, testing::ValuesIn(SourceCases()), CaseName);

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
                e.texts = {"Quiz " + std::to_string(tier.entries.size()) + "?", "ა", "ბ", "გ", "დ"};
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

// Of 10 questions, 3 with the longest right answer are 30% and pass; a fourth is one too many.
TEST(QuizToolCheck, LongestRightAnswerBoundIsInclusive) {
    for (const int longest : {3, 4}) {
        quiztool::Tier tier;
        tier.file = "tier.txt";
        for (int i = 0; i < 10; ++i) {
            quiztool::Entry e;
            // Ties do not count: the right answer is the longest only when it is longer than each other one.
            e.texts = {"Quiz?", i < longest ? "ერთი ორი" : "ერთი", "ორი", "სამი",
                       i == 9 ? "ერთი ორი" : "ოთხი"};
            e.correct = 1;
            e.line = i * 6 + 1;
            tier.entries.push_back(e);
        }
        quiztool::Diagnostics diags;
        quiztool::CheckLengthGuess(tier, 2, diags);
        if (longest == 3) {
            EXPECT_EQ(diags.items().size(), 0u);
        } else {
            ASSERT_EQ(diags.errors(), 1);
            EXPECT_EQ(quiztool::Format(diags.items()[0])
                          .rfind("tier.txt: tier 2: the right answer is the longest of the four in 4 of 10 "
                                 "questions, more than 30% (3)",
                                 0),
                      0u);
        }
    }
}

quiztool::Entry Question(const std::array<std::string, 5>& texts, int correct) {
    quiztool::Entry e;
    e.texts = texts;
    e.correct = correct;
    e.line = 1;
    return e;
}

// What the wording rules find in one question: every message (joined), or "" when the question is clean.
std::string Wording(const quiztool::Entry& e) {
    quiztool::Diagnostics diags;
    quiztool::CheckWording("t.txt", e, diags);
    std::string all;
    for (const quiztool::Diagnostic& d : diags.items()) {
        all += quiztool::Format(d) + "\n";
    }
    return all;
}

TEST(QuizToolWording, QuotesBlanksAndTheQuestionsEnd) {
    struct Case {
        const char* question;
        const char* answer;   // answer 1, the right one; the others are plain
        const char* fragment; // nullptr: no message at all
    };
    const Case cases[] = {
        {"ვინ დაწერა „ვეფხისტყაოსანი“?", "შოთა რუსთაველი", nullptr},
        {"რას ნიშნავს „„მერანი“ და „ბედი““?", "ცხენი", nullptr},              // nested quotations balance
        {"გააგრძელეთ ანდაზა: „ძაღლი ყეფს, ...“:", "ქარავანი მიდის", nullptr}, // an ellipsis may stand apart
        {"ვინ დაწერა „სულიკო”?", "აკაკი",
         "t.txt:1: the question opens a quotation with „ that no “ closes: close "
         "it with “ (not ”)"},
        {"ვინ დაწერა „სულიკო“?", "„აკაკი", "t.txt:2: answer 1 opens a quotation with „"},
        {"ვინ დაწერა სულიკო“?", "აკაკი", "t.txt:1: the question closes a quotation with “ that no „ opens"},
        {" ვინ დაწერა „სულიკო“?", "აკაკი", "t.txt:1: the question starts with a blank"},
        {"ვინ დაწერა „ სულიკო“?", "აკაკი", "t.txt:1: the question has a blank after \"„\""},
        {"ვინ დაწერა „სულიკო“ ?", "აკაკი", "t.txt:1: the question has a blank before \"?\""},
        {"ვინ დაწერა „სულიკო“?", "აკაკი  წერეთელი", "t.txt:2: answer 1 has two blanks in a row"},
        {"ვინ დაწერა „სულიკო“", "აკაკი", "t.txt:1: the question ends in \"“\""},
        {"ვინ დაწერა „სულიკო“? ", "აკაკი", "t.txt:1: the question ends with a blank"},
        {"დაასრულეთ: აკაკის ლექსია:", "„სულიკო“", nullptr},
    };
    for (const Case& c : cases) {
        const std::string all = Wording(Question({c.question, c.answer, "ილია", "ვაჟა", "გალაკტიონი"}, 1));
        if (c.fragment == nullptr) {
            EXPECT_EQ(all, "") << c.question;
        } else {
            EXPECT_NE(all.find(c.fragment), std::string::npos) << c.question << "\n" << all;
        }
    }
}

TEST(QuizToolWording, WordsThatDateAFactAreWholeWordsOrTheirForms) {
    struct Case {
        const char* text;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"ვინ არის დღეს საქართველოს პრეზიდენტი?", {"დღეს"}},
        {"რომელ ქვეყანაში ჩატარდა ბოლოს ოლიმპიადა?", {"ბოლოს"}},
        {"ვინ არის მიმდინარე ჩემპიონი ამჟამად?", {"მიმდინარე", "ამჟამად"}},
        {"ვის ეკუთვნის უახლესი რეკორდი ახლა?", {"უახლესი", "ახლა"}},
        {"რომელი ფილმი გამოვიდა ამ წელს?", {"წელს"}},
        {"ვინ იყო მეფე უკანასკნელ ხანებში?", {"უკანასკნელ"}},
        {"რა ღირს დღევანდელი ფასით?", {"დღევანდელი"}},
        // Inside other words, and the day or year a question names, date nothing.
        {"რას განასახიერებს ეს სიმბოლო საბოლოოდ?", {}},
        {"რომელ დღესასწაულს აღნიშნავენ ზამთარში?", {}},
        {"რა ფერისაა ბოლოკი?", {}},
        {"რომელი ქვეყანაა ახლო აღმოსავლეთში?", {}},
        {"რომელ წელს დაარსდა უნივერსიტეტი, 1918 წელს?", {}},
        {"რას აკეთებენ ახალ წელს და შობის დღეს?", {}},
        {"რომელ ორგანელაში მიმდინარეობს ფოტოსინთეზი?", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quiztool::ExpiringWords(c.text), c.found) << c.text;
    }
}

TEST(QuizToolWording, AGiveAwayComparesWordStems) {
    for (const char* form : {"ვენერა", "ვენერას", "ვენერის", "ვენერამ"}) {
        EXPECT_EQ(quiztool::WordStem(form), "ვენერ") << form;
    }
    for (const char* form : {"თბილისი", "თბილისში", "თბილისის", "თბილისისთვის"}) {
        EXPECT_EQ(quiztool::WordStem(form), "თბილის") << form;
    }
    struct Case {
        std::array<std::string, 5> texts;
        int correct;
        const char* fragment; // nullptr: no give-away
    };
    const Case cases[] = {
        {{"რომელ ქალაქშია თბილისის ზღვა?", "ქუთაისში", "თბილისში", "ბათუმში", "გორში"},
         2,
         "t.txt:3: warning: the right answer's word \"თბილისში\" stands in the question (\"თბილისის\") and "
         "in "
         "no wrong answer"},
        // A wrong answer that shares the word gives nothing away.
        {{"რომელ ქალაქშია თბილისის ზღვა?", "თბილისის ახლოს", "თბილისში", "ბათუმში", "გორში"}, 2, nullptr},
        // A word of three letters counts, in any of its forms: the sun's "მზის" is "მზე".
        {{"რა ანათებს მზის სხივებით?", "მთვარე", "ვარსკვლავი", "მზე", "ლამპა"},
         3,
         "t.txt:4: warning: the right answer's word \"მზე\" and the question's \"მზის\" share the root "
         "\"მზ\""},
        {{"რომელი ქალაქია საქართველოს დედაქალაქი?", "ქუთაისი", "თბილისი", "ბათუმი", "რუსთავი"}, 2, nullptr},
        // A root inside a word, where a Georgian speaker sees it: at the start of a compound, after a prefix,
        // as a compound's second part; and a stem whose vowel the declension drops.
        {{"რომელ მთაზე დგას ტელეანძა?", "მთაწმინდაზე", "მახათაზე", "თაბორზე", "სოლოლაკზე"},
         1,
         "t.txt:2: warning: the right answer's word \"მთაწმინდაზე\" and the question's \"მთაზე\" share the "
         "root "
         "\"მთა\", which no wrong answer holds"},
        {{"რამდენი დიაგონალი აქვს ხუთკუთხედს?", "ოთხი", "ხუთი", "ექვსი", "ათი"}, 2, "share the root \"ხუთ\""},
        {{"რომელი ხელსაწყოთი ავლებენ სწორ ხაზს?", "ფარგლით", "სახაზავით", "საშლელით", "სათლელით"},
         2,
         "share the root \"ხაზ\""},
        {{"რომელ ცხოველს აქვს ცხვირზე რქა?", "სპილოს", "მარტორქას", "ბეჰემოთს", "ზებრას"},
         2,
         "share the root \"რქა\""},
        {{"რომელი დღესასწაული აღინიშნება თბილისში შემოდგომით?", "მცხეთობა", "თბილისობა", "ალავერდობა",
          "შუამთობა"},
         2,
         "share the root \"თბილის\""},
        {{"რომელ სოფელში დაიბადა ვაჟა-ფშაველა?", "ჩარგლის სოფლის თემში", "თელავში", "ფასანაურში", "დუშეთში"},
         1,
         "t.txt:2: warning: the right answer's word \"სოფლის\" and the question's \"სოფელში\" share the root "
         "\"სოფლ\""},
        // Function words, letters that run across a word's ending, a root cut out of an unrelated word, a
        // king's number: none is a root shared.
        {{"ვინ დახატა „მონა ლიზა“?", "რემბრანდტი", "ლეონარდო და ვინჩი", "მიქელანჯელო", "რაფაელი"},
         2,
         nullptr},
        {{"რომელი ქალაქია ირანის დედაქალაქი?", "თეირანი", "ისპაჰანი", "თავრიზი", "შირაზი"}, 1, nullptr},
        {{"რა ჰქვია შეკრულ ყვავილებს ლექსიკონის მიხედვით?", "კონა", "ფოთოლი", "ღერო", "ფესვი"}, 1, nullptr},
        {{"რა ჰქვია ბგერით დამთხვევას ლექსში?", "რითმა", "რიტმი", "მეტრი", "სტროფი"}, 1, nullptr},
        {{"ვინ იშვილა ბაგრატ III?", "დავით III კურაპალატმა", "ადარნასე IV-მ", "თეოდოსიმ", "სუმბატ I-მა"},
         1,
         nullptr},
    };
    for (const Case& c : cases) {
        const std::string all = Wording(Question(c.texts, c.correct));
        if (c.fragment == nullptr) {
            EXPECT_EQ(all, "") << c.texts[0];
        } else {
            EXPECT_NE(all.find(c.fragment), std::string::npos) << all;
        }
    }
}

// An answer written unlike the three others stands out, right or wrong: only that one is named.
TEST(QuizToolWording, AnAnswerWrittenUnlikeTheOthersStandsOut) {
    struct Case {
        std::array<std::string, 5> texts; // the right answer is answer 1
        const char* fragment;             // nullptr: no warning
    };
    const Case cases[] = {
        {{"რომელ ქვეყანას ეკუთვნის ჰავაი?", "იაპონიას", "აშშ-ს", "ავსტრალიას", "კანადას"},
         "t.txt:3: warning: answer 2 alone is abbreviated (\"აშშ\"), the others are spelt out"},
        {{"სად გარდაიცვალა ნაპოლეონი?", "წმ. ელენეს კუნძულზე", "კორსიკაზე", "მალტაზე", "ელბაზე"},
         "t.txt:2: warning: answer 1 alone is abbreviated (\"წმ.\")"},
        {{"როდის გამოცხადდა დამოუკიდებლობა?", "1918 წ.", "1921", "1801", "1991"},
         "answer 1 alone is abbreviated (\"წ.\")"},
        {{"რომელი ქვეყანა დაიშალა 1991 წელს?", "სსრკ", "ავსტრია", "შვეიცარია", "ნორვეგია"},
         "answer 1 alone is abbreviated (\"სსრკ\")"},
        {{"რომელი ორგანიზაციაა სამხედრო კავშირი?", "NATO-ს", "იუნესკოს", "ფიფას", "წითელ ჯვარს"},
         "answer 1 alone is abbreviated (\"NATO\")"},
        {{"როგორ მიესალმებიან ფრანგები?", "bonjour", "გამარჯობა", "ნახვამდის", "დილა მშვიდობისა"},
         "t.txt:2: warning: answer 1 alone holds Latin letters, the others Georgian ones only"},
        {{"რომელია ქიმიური ელემენტის სიმბოლო?", "Fe", "Au", "რკინა", "Cu"},
         "t.txt:4: warning: answer 3 alone holds Georgian letters, the others Latin ones only"},
        {{"რამდენი ფეხი აქვს ობობას?", "რვა", "6", "10", "12"},
         "t.txt:2: warning: answer 1 alone writes its number in words (\"რვა\"), the others in digits"},
        {{"რამდენი დღეა ოთხ კვირაში?", "ოცდარვა", "30", "31", "29"},
         "alone writes its number in words (\"ოცდარვა\")"},
        {{"რომელ საუკუნეში მეფობდა თამარი?", "12-ე საუკუნეში", "XI საუკუნეში", "XIII საუკუნეში",
          "X საუკუნეში"},
         "t.txt:2: warning: answer 1 alone writes its number in digits, the others in Roman numerals"},
        // Alike, or alike enough: every answer in its own script or form, or the odd one without a number.
        {{"რა ფორმულა აქვს წყალს?", "H2O", "NaCl", "CO2", "O2"}, nullptr},
        {{"რომელ თარიღს აღნიშნავენ?", "26 მაისს", "9 აპრილს", "1 იანვარს", "3 მარტს"}, nullptr},
        {{"რომელი სისხლის ჯგუფია უნივერსალური დონორი?", "I (0)", "II (A)", "III (B)", "IV (AB)"}, nullptr},
        {{"რომელი ვიტამინი წარმოიქმნება მზეზე?", "ვიტამინი D", "ვიტამინი C", "ვიტამინი A", "ვიტამინი B"},
         nullptr},
        {{"რამდენი მოთამაშეა გუნდში?", "თერთმეტი", "ათი", "თორმეტი", "არც ერთი"}, nullptr},
        {{"რას ჭამს ირემი ზამთარში?", "ხავსს", "ფიჭვს", "ნაძვს", "მუხას"}, nullptr},
        {{"რა ჰქვია მაუგლის მეგობარ პითონს?", "კაა", "ბალუ", "ბაგირა", "აკელა"}, nullptr},
        {{"რა ქნა მან?", "წავიდა შინ.", "დარჩა", "დაბრუნდა", "გაჩერდა"}, nullptr},
    };
    for (const Case& c : cases) {
        const std::string all = Wording(Question(c.texts, 1));
        if (c.fragment == nullptr) {
            EXPECT_EQ(all, "") << c.texts[1];
        } else {
            EXPECT_NE(all.find(c.fragment), std::string::npos) << c.texts[1] << "\n" << all;
            EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 1) << all;
        }
    }
}

// A warning an author has weighed stays with its reason in the source and no longer fails a strict check.
TEST(QuizToolCheck, AnAcceptedWarningNeedsItsKindAndReasonRightAboveTheQuestion) {
    struct Case {
        const char* comment; // put above question 1.1, whose text holds "ბოლო"
        int status;          // of check --strict
        const char* fragment;
    };
    const Case cases[] = {
        {"# ok: expiring: the alphabet's last letter does not change\n", 0, "1 accepted by \"# ok:\""},
        {"", 1, "tier1.txt:1: warning: the question holds \"ბოლო\""},
        {"# ok: give-away: a wrong kind\n", 1, "tier1.txt:1: warning: \"# ok: give-away\" accepts nothing"},
        {"# ok: expiring\n", 1, "tier1.txt:1: say why the warning stands"},
        {"# ok: dated: why\n", 1,
         "tier1.txt:1: \"# ok:\" accepts the warnings \"expiring\" or \"give-away\""},
        {"# ok: expiring: why\n\n", 1, "tier1.txt:1: warning: \"# ok: expiring\" stands above no question"},
    };
    for (const Case& c : cases) {
        testsupport::WorkingDirectory dir;
        WriteSources(8, 8, 12);
        std::string text = std::string(c.comment) + ReadFile("tier1.txt");
        ReplaceOnce(text, "საცდელი Quiz 1.1?", "ანბანის ბოლო Quiz 1.1?");
        WriteFile("tier1.txt", text);
        const Outcome o = RunTool({"check", "--strict", "tier1.txt", "tier2.txt", "tier3.txt"});
        EXPECT_EQ(o.status, c.status) << c.comment << o.err;
        EXPECT_NE((o.err + o.out).find(c.fragment), std::string::npos) << c.comment << o.err << o.out;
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
    EXPECT_EQ(game.QuestionBank[10].Question, base::Utf8ToGeorgian("საცდელი Quiz 2.2?"));
    EXPECT_EQ(game.QuestionBank[10].Answer2, base::Utf8ToGeorgian("მეორე 2.2"));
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

    // Any of the three taken keeps all three from being written: the author gets no half of a pool.
    std::filesystem::create_directory("part");
    WriteFile("part/tier3.txt", "my tier 3");
    const Outcome part = RunTool({"extract", "question.txt", "part"});
    EXPECT_EQ(part.status, 1);
    EXPECT_NE(part.err.find("part/tier3.txt: cannot create it: File exists"), std::string::npos) << part.err;
    EXPECT_EQ(ReadFile("part/tier3.txt"), "my tier 3");
    EXPECT_FALSE(std::filesystem::exists("part/tier1.txt"));
    EXPECT_FALSE(std::filesystem::exists("part/tier2.txt"));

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

// A tier that starves every game's draw is no pool to build, however sound its questions.
TEST(QuizToolBuild, RefusesTierSizesThatStarveTheDraw) {
    struct Case {
        std::array<int, 3> sizes;
        const char* fragment;
    };
    const Case cases[] = {
        {{0, 8, 8}, "tier1.txt: tier 1 holds 0 questions, at least 5 keep the draw supplied: add 5"},
        {{8, 6, 20}, "tier2.txt: tier 2 holds 6 questions and tier 3 holds 20"},
    };
    for (const Case& c : cases) {
        testsupport::WorkingDirectory dir;
        WriteSources(c.sizes[0], c.sizes[1], c.sizes[2]);
        const Outcome o = RunTool(BuildPool);
        EXPECT_EQ(o.status, 1) << o.err;
        EXPECT_NE(o.err.find(c.fragment), std::string::npos) << o.err;
        EXPECT_FALSE(std::filesystem::exists("question.txt"));
    }
}

// A count is a whole number written in digits; what only starts like one is refused, not read in part.
TEST(QuizToolCheck, MinimumPerTierTakesWholeNumbersOnly) {
    testsupport::WorkingDirectory dir;
    WriteSources(8, 8, 12);
    for (const char* value : {"12abc", "-3", "+5", "", "1e3", " 7", "2147483648", "0x10"}) {
        const Outcome o = RunTool({"check", "--min-per-tier", value, "tier1.txt", "tier2.txt", "tier3.txt"});
        EXPECT_EQ(o.status, 2) << value;
        EXPECT_EQ(o.err.rfind("quiztool: --min-per-tier wants a whole number, not \"" + std::string(value) +
                                  "\"\nusage:",
                              0),
                  0u)
            << o.err;
    }
    const Outcome zero = RunTool({"check", "--min-per-tier", "0", "tier1.txt", "tier2.txt", "tier3.txt"});
    EXPECT_EQ(zero.status, 0) << zero.err;
    const Outcome nine = RunTool({"check", "--min-per-tier", "9", "tier1.txt", "tier2.txt", "tier3.txt"});
    EXPECT_NE(nine.err.find("tier 1 holds 8 questions, fewer than 9: add 1"), std::string::npos) << nine.err;
    // A mistyped option is a mistake on the command line, not a file that cannot be read.
    const Outcome typo = RunTool({"check", "--strcit", "tier1.txt", "tier2.txt", "tier3.txt"});
    EXPECT_EQ(typo.status, 2);
    EXPECT_EQ(typo.err.rfind("quiztool: unknown option \"--strcit\"\nusage:", 0), 0u) << typo.err;
}

// The edges of each UTF-8 length: the first and last code point it may hold, and the forms just beyond.
TEST(QuizToolUtf8, DecodesTheShortestFormsOfUnicodeScalarsOnly) {
    using quiztool::Utf8Fault;
    struct Case {
        const char* bytes;
        Utf8Fault fault;
        char32_t code;      // when valid
        std::size_t length; // bytes taken, valid or not
    };
    const Case cases[] = {
        {"\x7F", Utf8Fault::None, 0x7F, 1},
        {"\xC2\x80", Utf8Fault::None, 0x80, 2},
        {"\xC1\xBF", Utf8Fault::Overlong, 0x7F, 2},
        {"\xDF\xBF", Utf8Fault::None, 0x7FF, 2},
        {"\xE0\x9F\xBF", Utf8Fault::Overlong, 0x7FF, 3},
        {"\xE0\xA0\x80", Utf8Fault::None, 0x800, 3},
        {"\xED\x9F\xBF", Utf8Fault::None, 0xD7FF, 3},
        {"\xED\xA0\x80", Utf8Fault::Surrogate, 0xD800, 3},
        {"\xED\xBF\xBF", Utf8Fault::Surrogate, 0xDFFF, 3},
        {"\xEE\x80\x80", Utf8Fault::None, 0xE000, 3},
        {"\xF0\x8F\xBF\xBF", Utf8Fault::Overlong, 0xFFFF, 4},
        {"\xF0\x90\x80\x80", Utf8Fault::None, 0x10000, 4},
        {"\xF4\x8F\xBF\xBF", Utf8Fault::None, 0x10FFFF, 4},
        {"\xF4\x90\x80\x80", Utf8Fault::TooLarge, 0x110000, 4},
        {"\xF8\x88\x80\x80\x80", Utf8Fault::Malformed, 0, 1},
        {"\x80", Utf8Fault::Malformed, 0, 1},
        // Cut short: the next character is read afresh from the byte that broke it off.
        {"\xE1\x83"
         "a",
         Utf8Fault::Malformed, 0, 2},
        {"\xE1\x83", Utf8Fault::Malformed, 0, 2},
    };
    for (const Case& c : cases) {
        const quiztool::Utf8Char got = quiztool::DecodeUtf8At(c.bytes, 0);
        EXPECT_EQ(got.fault, c.fault) << quiztool::DescribeUtf8Fault(c.bytes, 0, got);
        EXPECT_EQ(got.length, c.length) << quiztool::DescribeUtf8Fault(c.bytes, 0, got);
        if (c.fault != Utf8Fault::Malformed) {
            EXPECT_EQ(got.code, c.code) << quiztool::DescribeUtf8Fault(c.bytes, 0, got);
        }
        EXPECT_EQ(quiztool::IsUtf8(c.bytes), c.fault == Utf8Fault::None) << c.length;
    }
    // The wording rules read a faulty text with a replacement character where each fault stands.
    EXPECT_EQ(quiztool::DecodeUtf8("a\xC0\xAFბ\xE1\x83"), U"a\uFFFDბ\uFFFD");
    EXPECT_EQ(quiztool::EncodeUtf8(U"aბ\U0010FFFF"), "aბ\xF4\x8F\xBF\xBF");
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

// What the program prints where, and its status: a shell's redirections see the streams apart.
Outcome RunProgramSeen(const std::string& arguments, const std::string& prefix = "") {
    const int status = std::system(
        (prefix + QUIZTOOL_PATH + " " + arguments + " >program-out.txt 2>program-err.txt").c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile("program-out.txt"),
            ReadFile("program-err.txt")};
}

// A package built where the Georgian fonts are not installed: the fit measured in the last resort font would
// refuse answers that fit the board the player sees, so build leaves the fit to check and says so.
TEST(QuizToolProgram, BuildLeavesTheFitUnmeasuredWithoutTheGamesFont) {
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu";
    if (!std::filesystem::exists(dejavu + "/DejaVuSerif.ttf")) {
        GTEST_SKIP() << "no " << dejavu << "/DejaVuSerif.ttf to stand in for the game's font";
    }
    testsupport::WorkingDirectory dir;
    WriteSources(8, 8, 12);
    std::string text = ReadFile("tier2.txt");
    ReplaceOnce(text, "მეორე 2.4", "ძალიან გრძელი პასუხი, რომელიც არ ეტევა");
    WriteFile("tier2.txt", text);
    WriteFile("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>" + dejavu + "</dir>\n<cachedir>" +
                                (dir.path() / "fc-cache").string() + "</cachedir>\n</fontconfig>\n");
    const std::string onlyDejaVu = "env FONTCONFIG_FILE=" + (dir.path() / "fonts.conf").string() + " ";
    const std::string sources = " tier1.txt tier2.txt tier3.txt";

    const Outcome withFont = RunProgramSeen("build question.txt" + sources);
    EXPECT_EQ(withFont.status, 1);
    EXPECT_NE(withFont.err.find("tier2.txt:21: answer 2 is 247 px wide"), std::string::npos) << withFont.err;
    EXPECT_FALSE(std::filesystem::exists("question.txt"));

    const Outcome without = RunProgramSeen("build question.txt" + sources, onlyDejaVu);
    EXPECT_EQ(without.status, 0) << without.err;
    EXPECT_EQ(without.err,
              "quiztool: note: the fit on the board is not measured: the game's font \"BPG Gorda "
              "GPL&GNU\" is not installed (\"DejaVu Serif\" would stand in for it); quiztool check "
              "measures it all the same\n");
    EXPECT_TRUE(std::filesystem::exists("question.txt"));
    const Outcome check = RunProgramSeen("check" + sources, onlyDejaVu);
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("board fit measured in \"DejaVu Serif\""), std::string::npos) << check.out;
}

// The version as the release history names it: "korvelan (1.30) unstable; ...".
std::string ReleasedVersion() {
    const std::string changelog = ReadFile(std::string(KORVELAN_SOURCE_DIR) + "/debian/changelog");
    const std::size_t open = changelog.find('(');
    return changelog.substr(open + 1, changelog.find(')') - open - 1);
}

TEST(QuizToolProgram, HelpAndVersionGoToStandardOutputAndSucceed) {
    testsupport::WorkingDirectory dir;
    for (const char* arguments : {"--help", "check --help", "build out.txt --help"}) {
        const Outcome help = RunProgramSeen(arguments);
        EXPECT_EQ(help.status, 0) << arguments;
        EXPECT_EQ(help.err, "") << arguments;
        EXPECT_EQ(help.out.rfind("Usage: quiztool COMMAND ARGUMENTS...\n", 0), 0u) << help.out;
        for (const char* part : {"\n  build OUT.txt", "\n  extract ", "\n  check ", "\n  winner ",
                                 "\n  --min-per-tier N ", "\n  --strict ", "\n  --help ", "\n  --version "}) {
            EXPECT_NE(help.out.find(part), std::string::npos) << part;
        }
        EXPECT_NE(help.out.find("Report bugs at the home page of Korvelan 20.000: <" KORVELAN_HOMEPAGE ">\n"),
                  std::string::npos)
            << help.out;
        EXPECT_FALSE(std::filesystem::exists("out.txt"));
    }
    const Outcome version = RunProgramSeen("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.out.rfind("quiztool (Korvelan 20.000) " + ReleasedVersion() + "\n", 0), 0u)
        << version.out;
    EXPECT_NE(version.out.find("\nLicense GPLv3+: GNU GPL version 3 or later"), std::string::npos)
        << version.out;

    // Wrong usage is still an error: the usage on standard error, status 2, nothing on standard output.
    for (const char* arguments : {"", "frobnicate", "check", "check --min-per-tier 12abc tier1.txt",
                                  "extract question.txt", "winner"}) {
        const Outcome misuse = RunProgramSeen(arguments);
        EXPECT_EQ(misuse.status, 2) << arguments;
        EXPECT_EQ(misuse.out, "") << arguments;
        EXPECT_NE(misuse.err.find("usage:\n  quiztool build"), std::string::npos) << arguments;
        EXPECT_NE(misuse.err.find("Try \"quiztool --help\" for more information.\n"), std::string::npos)
            << arguments;
    }
}

// The program run by the shell, its two streams joined: "STATUS|WHAT IT SAID".
std::string RunProgramJoined(const std::string& arguments) {
    FILE* pipe = popen((std::string(QUIZTOOL_PATH) + " " + arguments + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return "popen failed";
    }
    std::string said;
    char buffer[512];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        said.append(buffer, got);
    }
    const int status = pclose(pipe);
    return std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + "|" + said;
}

// The names in a folder, hidden ones included, in name order.
std::string Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::string all;
    for (const std::string& name : names) {
        all += (all.empty() ? "" : " ") + name;
    }
    return all;
}

// A full disk, on a small file system of the test's own: build keeps the old pool whole, extract leaves no
// file of the three and no hidden one behind, and both succeed once there is room.
TEST(QuizToolFullDisk, BuildAndExtractWriteWholeFilesOrNone) {
    const auto report = faulttest::OnSmallFileSystem([] {
        WriteSources(8, 8, 12);
        const std::string build = "build question.txt tier1.txt tier2.txt tier3.txt";
        std::string seen = RunProgramJoined(build);
        const std::string oldPool = ReadFile("question.txt");
        std::filesystem::create_directory("edit");
        WriteFile("tier1.txt", TierSource(7, 8));
        faulttest::FillUp();
        seen += RunProgramJoined(build);
        seen += ReadFile("question.txt") == oldPool ? "old pool whole\n" : "old pool changed\n";
        seen += RunProgramJoined("extract question.txt edit");
        seen += "edit: " + Entries("edit") + "\n";
        seen += RunProgramJoined("extract question.txt new");
        seen += ".: " + Entries(".") + "\n";
        std::filesystem::remove("filler");
        seen += RunProgramJoined(build);
        seen += RunProgramJoined("extract question.txt edit");
        seen += "edit: " + Entries("edit") + "\n";
        seen += ReadFile("edit/tier1.txt") == TierSource(7, 8) ? "new pool extracted" : "not the new pool";
        return seen;
    });
    if (!report) {
        GTEST_SKIP() << "no private mount namespace for a small file system here: run as root, or where "
                        "unprivileged user namespaces are allowed";
    }
    EXPECT_EQ(*report, "0|question.txt: 8 8 12 questions written\n"
                       "1|quiztool: question.txt: cannot write it: Disk full\n"
                       "old pool whole\n"
                       "1|quiztool: edit/tier1.txt: cannot write it: No space left on device\n"
                       "edit: \n"
                       "1|quiztool: new/tier1.txt: cannot write it: No space left on device\n"
                       ".: edit filler question.txt tier1.txt tier2.txt tier3.txt\n"
                       "0|question.txt: 8 8 12 questions written\n"
                       "0|edit/tier1.txt: 8 questions\n"
                       "edit/tier2.txt: 8 questions\n"
                       "edit/tier3.txt: 12 questions\n"
                       "edit: tier1.txt tier2.txt tier3.txt\n"
                       "new pool extracted");
}

TEST(QuizToolWinner, PrintsAndChecksTheWinWindowsCode) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out;
        const char* err; // a fragment, or "" for nothing at all
    };
    const Case cases[] = {
        {{"winner", "abc"}, 0, "979899\n", ""},
        // Typed in UTF-8 and turned into GEORGIAN-PS as the win window does: ნ is byte 205, ი 201, ო 207.
        {{"winner", "ნინო"}, 0, "205201205207\n", ""},
        {{"winner", "ნინო", "205201205207"}, 0, "the code matches \"ნინო\"\n", ""},
        {{"winner", "ნინო", "205201205"},
         1,
         "the code does not match \"ნინო\": its code is 205201205207\n",
         ""},
        {{"winner", "ნინო ", "205201205207"},
         1,
         "the code does not match \"ნინო \": its code is 20520120520732\n",
         ""},
        // No GEORGIAN-PS byte: the window shows "?" for it, and so does the code.
        {{"winner", "Ёж"}, 0, "6363\n", "holds characters with no GEORGIAN-PS byte"},
        {{"winner", ""}, 2, "", "the name is empty"},
        {{"winner", "\xC3\x28"}, 2, "", "the name is not UTF-8"},
        {{"winner", "ნინო", "205 201"}, 2, "", "a winner's code is digits only"},
        {{"winner"}, 2, "", "usage:"},
        {{"winner", "a", "97", "x"}, 2, "", "usage:"},
    };
    for (const Case& c : cases) {
        const Outcome o = RunTool(c.args);
        const std::string name = c.args.size() > 1 ? c.args[1] : "";
        EXPECT_EQ(o.status, c.status) << name;
        EXPECT_EQ(o.out, c.out) << name;
        if (std::string(c.err).empty()) {
            EXPECT_EQ(o.err, "") << name;
        } else {
            EXPECT_NE(o.err.find(c.err), std::string::npos) << name << o.err;
        }
    }
}

// What a terminal shows: the tool's own words, never Qt's notes or a library's exception text.
TEST(QuizToolProgram, SpeaksPlainlyInAShellAndNamesAFileItCannotUse) {
    testsupport::WorkingDirectory dir;
    WriteSources(8, 8, 12);
    const auto stderrOf = [](const std::string& arguments) {
        // A plain shell: no runtime folder and no platform chosen.
        std::system(("env -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM " + std::string(QUIZTOOL_PATH) + " " +
                     arguments + " >/dev/null 2>stderr.txt")
                        .c_str());
        return ReadFile("stderr.txt");
    };
    EXPECT_EQ(stderrOf("check tier1.txt tier2.txt tier3.txt"), "");

    std::filesystem::create_directory("folder");
    WriteFile("file", "");
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    struct Case {
        std::vector<std::string> args;
        const char* err;
    };
    const Case cases[] = {
        {{"check", "folder"}, "quiztool: folder is a folder: give the tier files"},
        {{"check", "tier1.txt", "pipe", "tier3.txt"}, "quiztool: pipe is not a regular file"},
        {{"build", "question.txt", "tier1.txt", "folder", "tier3.txt"}, "quiztool: folder is a folder"},
        {{"build", "folder", "tier1.txt", "tier2.txt", "tier3.txt"},
         "quiztool: folder is a folder: give the file to write"},
        {{"check", "missing.txt"}, "quiztool: missing.txt: cannot read it: No such file or directory"},
    };
    for (const Case& c : cases) {
        const Outcome o = RunTool(c.args);
        EXPECT_EQ(o.status, 1) << c.args[1];
        EXPECT_EQ(o.err.rfind(c.err, 0), 0u) << o.err;
    }
    ASSERT_EQ(RunTool(BuildPool).status, 0);
    const Outcome extract = RunTool({"extract", "question.txt", "file"});
    EXPECT_EQ(extract.status, 1);
    EXPECT_EQ(extract.err, "quiztool: file is not a folder: give the folder to extract into\n");
}

} // namespace

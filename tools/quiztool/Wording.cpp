// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quiztool/Wording.h"

#include "tools/quiztool/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>

namespace quiztool {
namespace {

constexpr char32_t OpeningQuote = U'\u201E';        // „
constexpr char32_t ClosingQuote = U'\u201C';        // “
constexpr char32_t EnglishClosingQuote = U'\u201D'; // ”, a common slip for “
constexpr int GiveAwayMinLetters = 3;
constexpr int LongestMaxPercent = 30;

bool IsLetter(char32_t c) {
    return (c >= U'\u10D0' && c <= U'\u10FF') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

char32_t Lower(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return c + 0x20;
    }
    return c;
}

bool EndsWith(const std::u32string& s, const std::u32string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool IsVowel(char32_t c) {
    return c == U'ა' || c == U'ე' || c == U'ი' || c == U'ო' || c == U'უ';
}

// The words of a text in lower case; with digits, a number counts as a word of its own.
std::vector<std::u32string> Words(const std::u32string& text, bool withDigits) {
    std::vector<std::u32string> words;
    std::u32string word;
    for (const char32_t c : text) {
        if (IsLetter(c) || (withDigits && IsDigit(c))) {
            word += Lower(c);
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

int Letters(const std::u32string& word) {
    return static_cast<int>(std::count_if(word.begin(), word.end(), IsLetter));
}

// The case endings, postpositions, plural forms and the particle "-ც" a Georgian noun or adjective takes.
const std::vector<std::u32string>& Endings() {
    static const std::vector<std::u32string> endings = [] {
        std::vector<std::u32string> e = {
            U"ებისთვის", U"ებისგან", U"ებიდან", U"ისთვის", U"ებთან", U"ისგან", U"ისკენ", U"სთვის", U"ებში",
            U"ებზე",     U"ებმა",    U"ების",   U"ებით",   U"ებად",  U"იდან",  U"ამდე",  U"სგან",  U"სკენ",
            U"ისაც",     U"ები",     U"ებს",    U"თან",    U"დან",   U"მდე",   U"ისა",   U"ითა",   U"საც",
            U"მაც",      U"ში",      U"ზე",     U"მა",     U"ის",    U"ით",    U"ად",    U"თი",    U"სა",
            U"იც",       U"ი",       U"ს",      U"მ",      U"დ",     U"ც",
        };
        std::stable_sort(e.begin(), e.end(),
                         [](const auto& a, const auto& b) { return a.size() > b.size(); });
        return e;
    }();
    return endings;
}

// A word that dates a fact: its base, whether it declines (any ending of Endings, or the copula "-ა", may
// follow), and whether it is also the dative of a plain noun ("დღეს" on a day, "წელს" in a year), which does
// not date anything after a number or a word that names the day or year.
struct ExpiringWord {
    std::u32string base;
    bool declines;
    bool alsoPlainDative;
};

const std::array<ExpiringWord, 23> ExpiringList = {{
    {U"ამჟამად", false, false},     {U"ამჟამინდელ", true, false},   {U"დღეს", false, true},
    {U"დღესაც", false, true},       {U"დღესდღეობით", false, false}, {U"დღემდე", false, false},
    {U"დღევანდელ", true, false},    {U"ახლა", false, false},        {U"ახლაც", false, false},
    {U"ახლახან", false, false},     {U"ახლახანს", false, false},    {U"ახლანდელ", true, false},
    {U"უახლეს", true, false},       {U"ბოლო", true, false},         {U"ბოლოდროს", false, false},
    {U"ბოლოდროინდელ", true, false}, {U"ბოლოსწინა", true, false},    {U"უკანასკნელ", true, false},
    {U"მიმდინარე", true, false},    {U"წელს", false, true},         {U"წლევანდელ", true, false},
    {U"შარშან", false, false},      {U"შარშანდელ", true, false},
}};

// Words before "დღეს" or "წელს" that make it a day or a year named by the question, not today or this year.
bool NamesTheDayOrYear(const std::u32string& before, const std::u32string& dative) {
    static const std::set<std::u32string> determiners = {
        U"რომელ",    U"იმ",     U"იმავე",   U"ამავე",  U"ერთ",  U"ყოველ",
        U"მომდევნო", U"შემდეგ", U"შემდგომ", U"ნაკიან", U"ახალ", // "ახალ წელს" is the New Year
    };
    if (std::any_of(before.begin(), before.end(), IsDigit) || determiners.count(before) > 0) {
        return true;
    }
    // A genitive names the day or year ("შობის დღეს", "ოლიმპიადის წელს"); a verb that ends alike does not.
    static const std::set<std::u32string> verbs = {U"არის", U"ეკუთვნის", U"იცის"};
    if (EndsWith(before, U"ის") && verbs.count(before) == 0) {
        return true;
    }
    const bool ordinal = before.size() >= 4 && before.compare(0, 2, U"მე") == 0 && before.back() == U'ე';
    // "ამ დღეს" is the day a question speaks of; "ამ წელს" is this year.
    return ordinal || (before == U"ამ" && dative.compare(0, 3, U"დღე") == 0);
}

bool MatchesExpiring(const ExpiringWord& w, const std::u32string& word) {
    if (word.size() < w.base.size() || word.compare(0, w.base.size(), w.base) != 0) {
        return false;
    }
    const std::u32string rest = word.substr(w.base.size());
    if (rest.empty()) {
        return true;
    }
    if (!w.declines) {
        return false;
    }
    const std::vector<std::u32string>& endings = Endings();
    return rest == U"ა" || std::find(endings.begin(), endings.end(), rest) != endings.end();
}

// The word without its case ending or postposition, and without the copula "-ა" after a stem's "-ი"
// ("ქალაქია"): "თბილისში", "თბილისის" and "თბილისი" all give "თბილის"; "მთაზე" gives "მთა".
std::u32string Base(std::u32string word) {
    if (word.size() > 4 && EndsWith(word, U"ია")) {
        word.pop_back();
    }
    for (const std::u32string& end : Endings()) {
        if (word.size() >= end.size() + 3 && EndsWith(word, end)) {
            word.resize(word.size() - end.size());
            break;
        }
    }
    return word;
}

// The base without the vowel a stem may end in, so that "ვენერა", "ვენერას" and "ვენერის" meet.
std::u32string Stem(const std::u32string& word) {
    std::u32string stem = Base(word);
    if (stem.size() > 3 && IsVowel(stem.back())) {
        stem.pop_back();
    }
    return stem;
}

// The prefixes after which a Georgian speaker still sees a root inside a word: the derivational ones
// ("სა-ხაზ-ავი" the ruler, of "ხაზი" the line; "მ-წერ-ალი") and the preverbs of verbal nouns
// ("ა-ორთქლ-ება", of "ორთქლი").
bool IsPrefix(const std::u32string& start) {
    static const std::set<std::u32string> prefixes = {
        U"ა",  U"უ",  U"მ",  U"სა", U"მე", U"მო", U"ნა",   U"და",
        U"გა", U"შე", U"წა", U"ჩა", U"მი", U"აღ", U"გადა",
    };
    return prefixes.count(start) > 0;
}

// A word of a text as the give-away rule compares it: in lower case, with its base and stem.
struct StemmedWord {
    std::u32string word;
    std::u32string base;
    std::u32string stem;
};

// The root two words share, or "" when they are of different roots: the same stem (the vowel of a stem's end
// aside: "მზე", "მზის"; or the vowel a declension drops: "სოფელი", "სოფლის"), or the shorter word's root
// standing in the other word where a Georgian speaker sees it: at its start ("მთა" in "მთაწმინდა", "ხუთ" in
// "ხუთკუთხედი"), after a prefix ("ხაზ" in "სახაზავი"), or as the second part of a compound whose first part
// has letters of its own ("რქა" in "მარტორქა", "სპორტ" in "ველოსპორტი"). There the part must be the whole
// base, its final vowel too, so that letters cut out of an unrelated word ("კონ" of "კონა" in "ლექსიკონი",
// "გური" of "გურია" in "ხასანბეგურა") do not count.
std::u32string SharedRoot(const StemmedWord& a, const StemmedWord& b) {
    const StemmedWord& shorter = a.base.size() <= b.base.size() ? a : b;
    const StemmedWord& longer = a.base.size() <= b.base.size() ? b : a;
    const std::u32string& s = shorter.stem;
    const std::u32string& l = longer.stem;
    if (s == l) {
        return s;
    }
    const auto core = [](const std::u32string& stem) {
        return stem.size() >= 3 && IsVowel(stem.back()) ? stem.substr(0, stem.size() - 1) : stem;
    };
    if (core(s) == core(l) && core(s).size() >= 2) {
        return core(s);
    }
    if (l.size() == s.size() + 1 && s.size() >= 3 && IsVowel(l[l.size() - 2]) &&
        l.substr(0, l.size() - 2) + l.back() == s) {
        return s;
    }
    if (static_cast<int>(s.size()) < GiveAwayMinLetters) {
        return {};
    }
    // Inside the longer word's base: letters that run on into its ending ("ბგე-რით") are no root of it.
    const std::u32string& whole = longer.base;
    for (std::size_t at = whole.find(s); at != std::u32string::npos; at = whole.find(s, at + 1)) {
        if (at == 0 || IsPrefix(whole.substr(0, at))) {
            return s;
        }
    }
    const std::size_t at = whole.find(shorter.base, 3);
    return at != std::u32string::npos ? shorter.base : std::u32string();
}

// The words a question asks with and joins with, and the pronouns: in any question and many answers, and no
// root of a fact ("ვინ" in "დარვინი", "არის" in "ტარიელი").
bool IsFunctionWord(const std::u32string& word) {
    static const std::set<std::u32string> words = {
        U"ვინ",     U"ვის",     U"ვისი",    U"ვინც",     U"რა",      U"რას",      U"რამ",     U"რის",
        U"რით",     U"რად",     U"რაც",     U"რომ",      U"რომელი",  U"რომელ",    U"რომელს",  U"რომელმა",
        U"რომლის",  U"რომლით",  U"რომელია", U"რომელიც",  U"სად",     U"საიდან",   U"როდის",   U"როგორ",
        U"როგორი",  U"რატომ",   U"რამდენი", U"რამდენ",   U"არის",    U"არ",       U"იყო",     U"იყვნენ",
        U"არიან",   U"ჰქვია",   U"ერქვა",   U"აქვს",     U"ჰქონდა",  U"ეს",       U"ის",      U"ამ",
        U"იმ",      U"იგი",     U"მის",     U"მისი",     U"მათ",     U"მათი",     U"თავის",   U"თავისი",
        U"ამის",    U"იმის",    U"ამას",    U"იმას",     U"და",      U"თუ",       U"ან",      U"ანუ",
        U"მაგრამ",  U"ხოლო",    U"კი",      U"ვერ",      U"უფრო",    U"ყველა",    U"ყველაზე", U"ასევე",
        U"შესახებ", U"მიერ",    U"გამო",    U"შემდეგ",   U"მერე",    U"მიხედვით", U"შორის",   U"როგორც",
        U"ვიდრე",   U"ითვლება", U"ეწოდება", U"უწოდებენ", U"ნიშნავს",
    };
    return words.count(word) > 0;
}

// A Roman numeral: the number of a king or a century, which answers about different facts share.
bool IsRomanNumeral(const std::u32string& word) {
    return word.find_first_not_of(U"IVXLCDM") == std::u32string::npos;
}

bool IsBlank(char32_t c) {
    return c == ' ';
}

// The text around position i, for a message that shows the author where to look.
std::string Around(const std::u32string& text, std::size_t i) {
    const std::size_t from = i > 10 ? i - 10 : 0;
    const std::size_t to = std::min(text.size(), i + 4);
    return (from > 0 ? "…" : "") + EncodeUtf8(text.substr(from, to - from)) + (to < text.size() ? "…" : "");
}

void CheckBlanks(const std::string& file, int line, const std::string& name, const std::u32string& text,
                 Diagnostics& diags) {
    if (IsBlank(text.front())) {
        diags.Error(file, line, name + " starts with a blank: remove it");
    }
    if (IsBlank(text.back())) {
        diags.Error(file, line, name + " ends with a blank: remove it");
    }
    static const std::u32string noBlankBefore = U",.:;?!)»\u201C";
    static const std::u32string noBlankAfter = U"(«\u201E";
    bool doubled = false;
    bool before = false;
    bool after = false;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (!IsBlank(text[i])) {
            if (!after && noBlankAfter.find(text[i]) != std::u32string::npos && IsBlank(text[i + 1])) {
                after = true;
                diags.Error(file, line,
                            name + " has a blank after \"" + EncodeUtf8(text.substr(i, 1)) + "\" (\"" +
                                Around(text, i + 1) + "\"): remove it");
            }
            continue;
        }
        const char32_t next = text[i + 1];
        if (IsBlank(next)) {
            if (!doubled) {
                doubled = true;
                diags.Error(file, line,
                            name + " has two blanks in a row (\"" + Around(text, i) + "\"): make them one");
            }
        } else if (!before && noBlankBefore.find(next) != std::u32string::npos && i > 0) {
            // An ellipsis for the missing part of a completion stands apart: "... დაასრულეთ: „ვინც ...“".
            const bool ellipsis = next == '.' && i + 2 < text.size() && text[i + 2] == '.';
            if (!ellipsis) {
                before = true;
                diags.Error(file, line,
                            name + " has a blank before \"" + EncodeUtf8(text.substr(i + 1, 1)) + "\" (\"" +
                                Around(text, i + 1) + "\"): remove it");
            }
        }
    }
}

void CheckQuotes(const std::string& file, int line, const std::string& name, const std::u32string& text,
                 Diagnostics& diags) {
    int open = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == OpeningQuote) {
            ++open;
        } else if (text[i] == ClosingQuote) {
            if (open == 0) {
                diags.Error(file, line,
                            name + " closes a quotation with “ that no „ opens (\"" + Around(text, i) +
                                "\"): open it with „");
                return;
            }
            --open;
        }
    }
    if (open > 0) {
        const bool slip = text.find(EnglishClosingQuote) != std::u32string::npos;
        diags.Error(file, line,
                    name + " opens a quotation with „ that no “ closes: close it with “" +
                        (slip ? " (not ”)" : ""));
    }
}

void CheckEnding(const std::string& file, int line, const std::u32string& question, Diagnostics& diags) {
    std::size_t last = question.size();
    while (last > 0 && IsBlank(question[last - 1])) {
        --last;
    }
    const char32_t end = question[last - 1];
    if (end != '?' && end != ':') {
        diags.Error(file, line,
                    "the question ends in \"" + EncodeUtf8(question.substr(last - 1, 1)) +
                        "\": end it with \"?\", or with \":\" for a completion");
    }
}

// Reports the warnings of one question, leaving out those of a kind its source accepted.
class Warner {
  public:
    Warner(const std::string& file, const Entry& e, Diagnostics& diags)
        : file_(file), entry_(e), diags_(diags), used_(e.accepted.size(), false) {}

    void Warn(const char* kind, int line, const std::string& message) {
        for (std::size_t i = 0; i < entry_.accepted.size(); ++i) {
            if (entry_.accepted[i].kind == kind) {
                used_[i] = true;
                diags_.Accepted();
                return;
            }
        }
        diags_.Warning(file_, line,
                       message + "; if it stands, say why above the question: \"# ok: " + kind + ": why\"");
    }

    // An acceptance with nothing to accept would hide the next fault of its kind in that question.
    void ReportUnused() {
        for (std::size_t i = 0; i < used_.size(); ++i) {
            if (!used_[i]) {
                diags_.Warning(file_, entry_.accepted[i].line,
                               "\"# ok: " + entry_.accepted[i].kind +
                                   "\" accepts nothing in the question below: remove it");
            }
        }
    }

  private:
    const std::string& file_;
    const Entry& entry_;
    Diagnostics& diags_;
    std::vector<bool> used_;
};

void CheckExpiring(int line, const std::string& name, const std::string& text, Warner& warner) {
    for (const std::string& word : ExpiringWords(text)) {
        warner.Warn("expiring", line,
                    name + " holds \"" + word +
                        "\", a word that dates the fact: state it so that it stays true");
    }
}

// The words of a text that can carry a root.
std::vector<StemmedWord> RootWords(const std::string& text) {
    std::vector<StemmedWord> out;
    std::u32string word;
    for (const char32_t c : DecodeUtf8(text) + U' ') {
        if (IsLetter(c)) {
            word += c;
            continue;
        }
        if (!word.empty() && !IsRomanNumeral(word)) {
            std::transform(word.begin(), word.end(), word.begin(), Lower);
            if (!IsFunctionWord(word)) {
                out.push_back({word, Base(word), Stem(word)});
            }
        }
        word.clear();
    }
    return out;
}

void CheckGiveAway(const Entry& e, Warner& warner) {
    const int right = *e.correct;
    const std::vector<StemmedWord> question = RootWords(e.texts[0]);
    std::vector<StemmedWord> wrong;
    for (int k = 1; k <= 4; ++k) {
        if (k != right) {
            const std::vector<StemmedWord> words = RootWords(e.texts[static_cast<std::size_t>(k)]);
            wrong.insert(wrong.end(), words.begin(), words.end());
        }
    }
    std::set<std::u32string> reported;
    for (const StemmedWord& answer : RootWords(e.texts[static_cast<std::size_t>(right)])) {
        if (Letters(answer.word) < GiveAwayMinLetters || reported.count(answer.stem) > 0) {
            continue;
        }
        for (const StemmedWord& asked : question) {
            const std::u32string shared = SharedRoot(answer, asked);
            // Held by a wrong answer too, in any form or inside any word, it tells nothing.
            if (shared.empty() || std::any_of(wrong.begin(), wrong.end(), [&](const StemmedWord& w) {
                    return !SharedRoot(asked, w).empty() || w.word.find(shared) != std::u32string::npos;
                })) {
                continue;
            }
            reported.insert(answer.stem);
            const std::string said = EncodeUtf8(answer.word);
            const std::string asks = EncodeUtf8(asked.word);
            warner.Warn("give-away", e.line + right,
                        answer.stem == asked.stem
                            ? "the right answer's word \"" + said + "\" stands in the question (\"" + asks +
                                  "\") and in no wrong answer: a possible give-away"
                            : "the right answer's word \"" + said + "\" and the question's \"" + asks +
                                  "\" share the root \"" + EncodeUtf8(shared) +
                                  "\", which no wrong answer holds: a possible give-away");
            break;
        }
    }
}

// How an answer is written, as far as it can stand out among the four.
enum class Script { None, Georgian, Latin, Both };
// The ways an answer writes numbers, as bits: "I (0)" holds both a Roman numeral and a digit.
enum NumberForm : unsigned { NoNumber = 0, InDigits = 1, InRoman = 2, InWords = 4 };

bool IsGeorgianLetter(char32_t c) {
    return c >= U'\u10D0' && c <= U'\u10FF';
}

// A number word of Georgian, in any case form: made up of the numerals' parts, as in "ოცდახუთი",
// "ორასი", "ათასი", or an ordinal ("პირველი", "მეხუთე").
bool IsNumberWord(const std::u32string& word) {
    static const std::vector<std::u32string> parts = [] {
        std::vector<std::u32string> p = {
            U"ერთ",     U"ორ",       U"სამ",     U"ოთხ",     U"ხუთ",     U"ექვს",    U"შვიდ",  U"რვა",
            U"რვ",      U"ცხრა",     U"ცხრ",     U"ათ",      U"თერთმეტ", U"თორმეტ",  U"ცამეტ", U"თოთხმეტ",
            U"თხუთმეტ", U"თექვსმეტ", U"ჩვიდმეტ", U"თვრამეტ", U"ცხრამეტ", U"ოც",      U"ორმოც", U"სამოც",
            U"ოთხმოც",  U"და",       U"ას",      U"ათას",    U"მილიონ",  U"მილიარდ",
        };
        std::stable_sort(p.begin(), p.end(),
                         [](const auto& a, const auto& b) { return a.size() > b.size(); });
        return p;
    }();
    if (word == U"ასე") {
        return false; // "so", not "ას" (a hundred) with its vowel
    }
    std::u32string rest = Base(word);
    if (rest == U"პირველ" || rest == U"პირველი") {
        return true;
    }
    if (rest.size() > 3 && rest.compare(0, 2, U"მე") == 0 && rest.back() == U'ე') {
        rest = rest.substr(2, rest.size() - 3); // the ordinal "მე-...-ე"
    } else if (!rest.empty() && IsVowel(rest.back())) {
        rest.pop_back();
    }
    // Split greedily into parts; "და" joins two numbers and never stands alone.
    std::size_t at = 0;
    bool number = false;
    while (at < rest.size()) {
        const auto part = std::find_if(parts.begin(), parts.end(), [&](const std::u32string& p) {
            return rest.compare(at, p.size(), p) == 0;
        });
        if (part == parts.end()) {
            return false;
        }
        number = number || *part != U"და";
        at += part->size();
    }
    return number;
}

// The features of one answer that may set it apart from the three others.
struct AnswerForm {
    Script script = Script::None;
    unsigned numbers = NoNumber;
    std::string abbreviation; // the abbreviated word, "" when the answer is spelt out
    std::string numberWord;   // the number as written
};

AnswerForm FormOf(const std::string& utf8) {
    const std::u32string text = DecodeUtf8(utf8);
    AnswerForm form;
    bool georgian = false;
    bool latin = false;
    bool digits = false;
    bool roman = false;
    bool words = false;
    std::string romanWord;
    std::string numberWord;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && IsLetter(text[i])) {
            continue;
        }
        const std::u32string word = text.substr(start, i - start);
        // A short word cut off by a full stop ("წმ. ელენე", "ჩრდ."), not an ellipsis; at the answer's end
        // only a word without a vowel ("1918 წ."), as there the full stop may end a sentence.
        const bool dotted = i < text.size() && text[i] == '.' &&
                            (i + 1 == text.size() || text[i + 1] != '.') && i - start <= 5 &&
                            (text.find_first_not_of(U". ", i) != std::u32string::npos ||
                             std::none_of(text.begin() + static_cast<std::ptrdiff_t>(start),
                                          text.begin() + static_cast<std::ptrdiff_t>(i), IsVowel));
        start = i + 1;
        if (i < text.size() && IsDigit(text[i])) {
            digits = true;
        }
        if (word.empty()) {
            continue;
        }
        const bool isGeorgian = std::all_of(word.begin(), word.end(), IsGeorgianLetter);
        const bool isRoman = IsRomanNumeral(word) && (word.size() > 1 || word.find_first_of(U"IVX") == 0);
        if (isRoman) {
            roman = true;
            romanWord = EncodeUtf8(word);
        } else if (isGeorgian) {
            georgian = true;
            if (IsNumberWord(word)) {
                words = true;
                numberWord = EncodeUtf8(word);
            }
        } else {
            latin = true;
        }
        // Capitals in a run of three or more, not part of a formula or a code ("CO2", "MP3").
        const bool nextToDigit =
            (i < text.size() && IsDigit(text[i])) || (i > word.size() && IsDigit(text[i - word.size() - 1]));
        const bool upperLatin =
            !isGeorgian && !isRoman && word.size() >= 3 && !nextToDigit &&
            std::all_of(word.begin(), word.end(), [](char32_t c) { return Lower(c) != c; });
        // A letter run no Georgian word is: no vowel ("სსრკ"), or a doubled consonant at its end ("აშშ"); a
        // doubled "ს" is the dative of a stem in "-ს" ("მაისს"), a doubled vowel a name ("კაა").
        const char32_t last = word.back();
        const bool doubledEnd =
            word.size() >= 2 && last == word[word.size() - 2] && last != U'ს' && !IsVowel(last);
        const bool georgianRun = isGeorgian && word.size() >= 2 && word.size() <= 5 &&
                                 (std::none_of(word.begin(), word.end(), IsVowel) || doubledEnd);
        if (form.abbreviation.empty() && (dotted || upperLatin || georgianRun)) {
            form.abbreviation = EncodeUtf8(word) + (dotted ? "." : "");
        }
    }
    form.script = georgian && latin ? Script::Both
                  : georgian        ? Script::Georgian
                  : latin           ? Script::Latin
                                    : Script::None;
    form.numbers = (digits ? InDigits : 0u) | (roman ? InRoman : 0u) | (words ? InWords : 0u);
    form.numberWord = roman ? romanWord : numberWord;
    return form;
}

std::string NumberFormName(unsigned numbers) {
    static const std::pair<unsigned, const char*> names[] = {
        {InDigits, "digits"}, {InRoman, "Roman numerals"}, {InWords, "words"}};
    std::string said;
    for (const auto& [bit, name] : names) {
        if ((numbers & bit) != 0) {
            said += (said.empty() ? "in " : " and ") + std::string(name);
        }
    }
    return said;
}

// An answer written unlike the three others stands out, right or wrong: alone abbreviated, alone in Latin
// letters (or alone in Georgian ones), alone with its number in another form.
void CheckOddForm(const Entry& e, Warner& warner) {
    std::array<AnswerForm, 5> forms;
    for (std::size_t k = 1; k <= 4; ++k) {
        forms[k] = FormOf(e.texts[k]);
    }
    const auto others = [&](std::size_t k, const auto& all) {
        for (std::size_t j = 1; j <= 4; ++j) {
            if (j != k && !all(forms[j])) {
                return false;
            }
        }
        return true;
    };
    // One warning an answer: a Latin acronym among Georgian words is odd in one way that says it all.
    for (std::size_t k = 1; k <= 4; ++k) {
        const AnswerForm& f = forms[k];
        const bool latinAlone = (f.script == Script::Latin || f.script == Script::Both) &&
                                others(k, [](const AnswerForm& o) { return o.script == Script::Georgian; });
        const bool georgianAlone = (f.script == Script::Georgian || f.script == Script::Both) &&
                                   others(k, [](const AnswerForm& o) { return o.script == Script::Latin; });
        // Only where the three others agree, and nothing of theirs is in this one.
        const unsigned theirs = forms[k == 1 ? 2 : 1].numbers;
        std::string odd;
        if (!f.abbreviation.empty() &&
            others(k, [](const AnswerForm& o) { return o.abbreviation.empty(); })) {
            odd = "is abbreviated (\"" + f.abbreviation + "\"), the others are spelt out";
        } else if (latinAlone || georgianAlone) {
            odd = std::string("holds ") + (latinAlone ? "Latin" : "Georgian") + " letters, the others " +
                  (latinAlone ? "Georgian" : "Latin") + " ones only";
        } else if (f.numbers != NoNumber && theirs != NoNumber && (f.numbers & theirs) == 0 &&
                   others(k, [&](const AnswerForm& o) { return o.numbers == theirs; })) {
            const bool showWord = (f.numbers & (InRoman | InWords)) != 0 && !f.numberWord.empty();
            odd = "writes its number " + NumberFormName(f.numbers) +
                  (showWord ? " (\"" + f.numberWord + "\")" : "") + ", the others " + NumberFormName(theirs);
        }
        if (!odd.empty()) {
            warner.Warn("give-away", e.line + static_cast<int>(k),
                        TextName(static_cast<int>(k)) + " alone " + odd +
                            ": write all four alike; an answer unlike the others gives itself away");
        }
    }
}

bool IsBlankText(const std::u32string& s) {
    return std::all_of(s.begin(), s.end(), [](char32_t c) { return c == ' ' || c == '\t'; });
}

} // namespace

std::vector<std::string> ExpiringWords(const std::string& utf8) {
    std::vector<std::string> found;
    const std::vector<std::u32string> words = Words(DecodeUtf8(utf8), true);
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (const ExpiringWord& w : ExpiringList) {
            if (!MatchesExpiring(w, words[i])) {
                continue;
            }
            if (w.alsoPlainDative && i > 0 && NamesTheDayOrYear(words[i - 1], words[i])) {
                continue;
            }
            found.push_back(EncodeUtf8(words[i]));
            break;
        }
    }
    return found;
}

std::string WordStem(const std::string& utf8Word) {
    const std::vector<std::u32string> words = Words(DecodeUtf8(utf8Word), false);
    return words.empty() ? std::string() : EncodeUtf8(Stem(words.front()));
}

void CheckWording(const std::string& file, const Entry& e, Diagnostics& diags) {
    Warner warner(file, e, diags);
    bool allWritten = true;
    for (int k = 0; k < 5; ++k) {
        const std::string& utf8 = e.texts[static_cast<std::size_t>(k)];
        const std::u32string text = DecodeUtf8(utf8);
        if (IsBlankText(text)) {
            allWritten = false;
            continue;
        }
        const int line = e.line + k;
        const std::string name = TextName(k);
        CheckBlanks(file, line, name, text, diags);
        CheckQuotes(file, line, name, text, diags);
        if (k == 0) {
            CheckEnding(file, line, text, diags);
        }
        CheckExpiring(line, name, utf8, warner);
    }
    if (allWritten && e.correct && *e.correct >= 1 && *e.correct <= 4) {
        CheckGiveAway(e, warner);
        CheckOddForm(e, warner);
    }
    warner.ReportUnused();
}

void CheckLengthGuess(const Tier& tier, int tierNumber, Diagnostics& diags) {
    std::vector<int> lines;
    int size = 0;
    for (const Entry& e : tier.entries) {
        if (!e.correct || *e.correct < 1 || *e.correct > 4) {
            continue;
        }
        ++size;
        std::array<std::size_t, 5> length{};
        for (int k = 1; k <= 4; ++k) {
            std::u32string text = DecodeUtf8(e.texts[static_cast<std::size_t>(k)]);
            while (!text.empty() && IsBlank(text.back())) {
                text.pop_back();
            }
            length[static_cast<std::size_t>(k)] = text.size();
        }
        const std::size_t right = length[static_cast<std::size_t>(*e.correct)];
        bool longest = true;
        for (int k = 1; k <= 4; ++k) {
            longest = longest && (k == *e.correct || length[static_cast<std::size_t>(k)] < right);
        }
        if (longest) {
            lines.push_back(e.line);
        }
    }
    const int n = static_cast<int>(lines.size());
    if (size == 0 || n * 100 <= LongestMaxPercent * size) {
        return;
    }
    const int allowed = LongestMaxPercent * size / 100;
    std::string list;
    for (const int line : lines) {
        list += (list.empty() ? "" : ", ") + std::to_string(line);
    }
    diags.Error(
        tier.file, 0,
        "tier " + std::to_string(tierNumber) + ": the right answer is the longest of the four in " +
            std::to_string(n) + " of " + std::to_string(size) + " questions, more than " +
            std::to_string(LongestMaxPercent) + "% (" + std::to_string(allowed) +
            "): a player could guess by length; lengthen a wrong answer or shorten the right one in " +
            std::to_string(n - allowed) + " of the questions at lines " + list);
}

} // namespace quiztool

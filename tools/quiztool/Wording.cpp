// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quiztool/Wording.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>

namespace quiztool {
namespace {

constexpr char32_t OpeningQuote = U'\u201E';        // „
constexpr char32_t ClosingQuote = U'\u201C';        // “
constexpr char32_t EnglishClosingQuote = U'\u201D'; // ”, a common slip for “
constexpr int GiveAwayMinLetters = 4;
constexpr int LongestMaxPercent = 30;

// Decodes UTF-8 leniently: a malformed byte becomes U+FFFD (the storable-text rule reports it).
std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const std::size_t len = lead < 0x80         ? 1
                                : (lead >> 5) == 6  ? 2
                                : (lead >> 4) == 14 ? 3
                                : (lead >> 3) == 30 ? 4
                                                    : 0;
        char32_t c = len == 1 ? lead : static_cast<char32_t>(lead & (0x7F >> len));
        bool ok = len > 0 && i + len <= s.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            ok = (b & 0xC0) == 0x80;
            c = (c << 6) | (b & 0x3F);
        }
        out += ok ? c : U'\uFFFD';
        i += ok ? len : 1;
    }
    return out;
}

std::string Encode(const std::u32string& s) {
    std::string out;
    for (const char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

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

std::u32string Stem(std::u32string word) {
    for (const std::u32string& end : Endings()) {
        if (word.size() >= end.size() + 3 && EndsWith(word, end)) {
            word.resize(word.size() - end.size());
            break;
        }
    }
    if (word.size() > 3 && IsVowel(word.back())) {
        word.pop_back();
    }
    return word;
}

// Two stems of one word: the same, or one the other with a few more letters ("წმინდ", "წმინდან").
bool Related(const std::u32string& a, const std::u32string& b) {
    const std::u32string& shorter = a.size() <= b.size() ? a : b;
    const std::u32string& longer = a.size() <= b.size() ? b : a;
    if (shorter == longer) {
        return true;
    }
    return shorter.size() >= GiveAwayMinLetters && longer.size() - shorter.size() <= 3 &&
           longer.compare(0, shorter.size(), shorter) == 0;
}

bool IsBlank(char32_t c) {
    return c == ' ';
}

// The text around position i, for a message that shows the author where to look.
std::string Around(const std::u32string& text, std::size_t i) {
    const std::size_t from = i > 10 ? i - 10 : 0;
    const std::size_t to = std::min(text.size(), i + 4);
    return (from > 0 ? "…" : "") + Encode(text.substr(from, to - from)) + (to < text.size() ? "…" : "");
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
                            name + " has a blank after \"" + Encode(text.substr(i, 1)) + "\" (\"" +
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
                            name + " has a blank before \"" + Encode(text.substr(i + 1, 1)) + "\" (\"" +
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
                    "the question ends in \"" + Encode(question.substr(last - 1, 1)) +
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

void CheckGiveAway(const Entry& e, Warner& warner) {
    const auto stems = [](const std::string& text) {
        std::vector<std::pair<std::u32string, std::u32string>> out; // word, stem
        for (const std::u32string& w : Words(Decode(text), false)) {
            out.emplace_back(w, Stem(w));
        }
        return out;
    };
    const int right = *e.correct;
    const auto question = stems(e.texts[0]);
    std::vector<std::pair<std::u32string, std::u32string>> wrong;
    for (int k = 1; k <= 4; ++k) {
        if (k != right) {
            const auto words = stems(e.texts[static_cast<std::size_t>(k)]);
            wrong.insert(wrong.end(), words.begin(), words.end());
        }
    }
    std::set<std::u32string> reported;
    for (const auto& entry : stems(e.texts[static_cast<std::size_t>(right)])) {
        // Plain references, not a structured binding: clang 14 refuses to capture one in the lambdas below.
        const auto& word = entry.first;
        const auto& stem = entry.second;
        if (Letters(word) < GiveAwayMinLetters || reported.count(stem) > 0) {
            continue;
        }
        const auto inQuestion = std::find_if(question.begin(), question.end(),
                                             [&](const auto& q) { return Related(stem, q.second); });
        if (inQuestion == question.end()) {
            continue;
        }
        const bool inWrong =
            std::any_of(wrong.begin(), wrong.end(), [&](const auto& w) { return Related(stem, w.second); });
        if (!inWrong) {
            reported.insert(stem);
            warner.Warn("give-away", e.line + right,
                        "the right answer's word \"" + Encode(word) + "\" stands in the question (\"" +
                            Encode(inQuestion->first) + "\") and in no wrong answer: a possible give-away");
        }
    }
}

bool IsBlankText(const std::u32string& s) {
    return std::all_of(s.begin(), s.end(), [](char32_t c) { return c == ' ' || c == '\t'; });
}

} // namespace

std::vector<std::string> ExpiringWords(const std::string& utf8) {
    std::vector<std::string> found;
    const std::vector<std::u32string> words = Words(Decode(utf8), true);
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (const ExpiringWord& w : ExpiringList) {
            if (!MatchesExpiring(w, words[i])) {
                continue;
            }
            if (w.alsoPlainDative && i > 0 && NamesTheDayOrYear(words[i - 1], words[i])) {
                continue;
            }
            found.push_back(Encode(words[i]));
            break;
        }
    }
    return found;
}

std::string WordStem(const std::string& utf8Word) {
    const std::vector<std::u32string> words = Words(Decode(utf8Word), false);
    return words.empty() ? std::string() : Encode(Stem(words.front()));
}

void CheckWording(const std::string& file, const Entry& e, Diagnostics& diags) {
    Warner warner(file, e, diags);
    bool allWritten = true;
    for (int k = 0; k < 5; ++k) {
        const std::string& utf8 = e.texts[static_cast<std::size_t>(k)];
        const std::u32string text = Decode(utf8);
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
            std::u32string text = Decode(e.texts[static_cast<std::size_t>(k)]);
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

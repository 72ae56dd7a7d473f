// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quiztool/PoolCheck.h"

#include "base/GeorgianText.h"
#include "tools/quiztool/BuiltPool.h"
#include "tools/quiztool/Utf8.h"
#include "tools/quiztool/Wording.h"

#include <QString>

#include <array>
#include <map>

namespace quiztool {
namespace {

constexpr int SpreadMinPercent = 22;
constexpr int SpreadMaxPercent = 28;
constexpr int MinTierSize = 5;
constexpr int TierSlack = 10;

std::string DescribeControl(char32_t c) {
    switch (c) {
    case '\t':
        return "a tab (replace it with a blank)";
    case '\n':
        return "a line feed (the file's lines must end in CR LF)";
    case '\r':
        return "a lone CR (it would end the line in the game)";
    case 26:
        return "byte 26 (the game stops reading at it)";
    default:
        return "the control character " + CodePointName(c) + " (remove it)";
    }
}

bool IsBlankText(const std::string& s) {
    return s.find_first_not_of(" \t") == std::string::npos;
}

int LineOf(const Entry& e, int k) {
    return e.line + k;
}

} // namespace

std::string Normalised(const std::string& utf8) {
    return QString::fromStdString(utf8).simplified().toCaseFolded().toStdString();
}

void CheckStorable(const Tier& tier, Diagnostics& diags) {
    for (const Entry& e : tier.entries) {
        for (int k = 0; k < 5; ++k) {
            const std::string& text = e.texts[static_cast<std::size_t>(k)];
            for (std::size_t i = 0; i < text.size();) {
                const Utf8Char decoded = DecodeUtf8At(text, i);
                if (decoded.fault != Utf8Fault::None) {
                    diags.Error(tier.file, LineOf(e, k),
                                TextName(k) + " is not valid UTF-8: it holds " +
                                    DescribeUtf8Fault(text, i, decoded) + "; save the file as UTF-8");
                    break;
                }
                const char32_t c = decoded.code;
                const std::string bytes = text.substr(i, decoded.length);
                i += decoded.length;
                if (c < 32 || c == 127) {
                    diags.Error(tier.file, LineOf(e, k), TextName(k) + " holds " + DescribeControl(c));
                    break;
                }
                if (!base::FitsGeorgian(bytes)) {
                    diags.Error(tier.file, LineOf(e, k),
                                TextName(k) + " holds \"" + bytes + "\" (" + CodePointName(c) +
                                    "), which has no GEORGIAN-PS byte: replace it");
                    break;
                }
            }
        }
    }
}

void CheckTier(const Tier& tier, int tierNumber, const BoardFit& fit, const CheckOptions& options,
               Diagnostics& diags) {
    const std::string tierName = "tier " + std::to_string(tierNumber);
    CheckStorable(tier, diags);
    std::array<int, 5> atPlace{};
    for (const Entry& e : tier.entries) {
        for (int k = 0; k < 5; ++k) {
            const std::string& text = e.texts[static_cast<std::size_t>(k)];
            if (IsBlankText(text)) {
                diags.Error(tier.file, LineOf(e, k), TextName(k) + " is empty: write it");
                continue;
            }
            if (!options.measureFit) {
                continue;
            }
            if (k == 0) {
                const int lines = fit.QuestionLines(text);
                if (lines > QuestionMaxLines) {
                    diags.Error(tier.file, LineOf(e, k),
                                "the question wraps into " + std::to_string(lines) + " lines of the " +
                                    std::to_string(QuestionBoxWidth) + "-pixel box, at most " +
                                    std::to_string(QuestionMaxLines) + " fit: shorten it");
                }
            } else {
                const int width = fit.AnswerWidth(text);
                if (width > AnswerMaxWidth) {
                    diags.Error(tier.file, LineOf(e, k),
                                TextName(k) + " is " + std::to_string(width) + " px wide, at most " +
                                    std::to_string(AnswerMaxWidth) + " fit: shorten it");
                }
            }
        }
        for (int k = 2; k <= 4; ++k) {
            for (int j = 1; j < k; ++j) {
                const std::string& a = e.texts[static_cast<std::size_t>(j)];
                const std::string& b = e.texts[static_cast<std::size_t>(k)];
                if (!IsBlankText(b) && Normalised(a) == Normalised(b)) {
                    diags.Error(tier.file, LineOf(e, k),
                                TextName(k) + " is the same as answer " + std::to_string(j) +
                                    ": make the four answers different");
                    j = k; // one report per answer
                }
            }
        }
        CheckWording(tier.file, e, diags);
        if (e.correct) {
            if (*e.correct >= 1 && *e.correct <= 4) {
                ++atPlace[static_cast<std::size_t>(*e.correct)];
            } else {
                diags.Error(tier.file, LineOf(e, 5),
                            "the right answer's number is " + std::to_string(*e.correct) +
                                ", it must be 1 to 4");
            }
        }
    }

    const int size = static_cast<int>(tier.entries.size());
    if (size < MinTierSize) {
        diags.Error(tier.file, 0,
                    tierName + " holds " + std::to_string(size) + " questions, at least " +
                        std::to_string(MinTierSize) + " keep the draw supplied: add " +
                        std::to_string(MinTierSize - size));
    } else if (size < options.minPerTier) {
        diags.Warning(tier.file, 0,
                      tierName + " holds " + std::to_string(size) + " questions, fewer than " +
                          std::to_string(options.minPerTier) + ": add " +
                          std::to_string(options.minPerTier - size));
    }
    if (size == 0) {
        return;
    }
    CheckLengthGuess(tier, tierNumber, diags);
    // Integer bounds of 22% and 28% of the tier, so that no rounding lets a place slip through.
    const int low = (SpreadMinPercent * size + 99) / 100;
    const int high = SpreadMaxPercent * size / 100;
    if (low > high) {
        diags.Error(tier.file, 0,
                    tierName + " holds " + std::to_string(size) +
                        " questions: no split of so many over the four " + "places gives each " +
                        std::to_string(SpreadMinPercent) + "% to " + std::to_string(SpreadMaxPercent) +
                        "% of the right answers: add questions");
        return;
    }
    for (int p = 1; p <= 4; ++p) {
        const int n = atPlace[static_cast<std::size_t>(p)];
        if (n < low || n > high) {
            const std::string fix = n < low ? "put the right answer at place " + std::to_string(p) + " in " +
                                                  std::to_string(low - n) + " more questions"
                                            : "move the right answer away from place " + std::to_string(p) +
                                                  " in " + std::to_string(n - high) + " questions";
            diags.Error(tier.file, 0,
                        tierName + ": place " + std::to_string(p) + " holds the right answer of " +
                            std::to_string(n) + " of " + std::to_string(size) +
                            " questions; each place needs " + std::to_string(SpreadMinPercent) + "% to " +
                            std::to_string(SpreadMaxPercent) + "% (" + std::to_string(low) + " to " +
                            std::to_string(high) + "): " + fix);
        }
    }
}

void CheckAcrossTiers(const Pool& pool, Diagnostics& diags) {
    std::map<std::string, std::pair<std::string, int>> seen;
    for (const Tier& tier : pool.tiers) {
        for (const Entry& e : tier.entries) {
            if (IsBlankText(e.texts[0])) {
                continue;
            }
            const auto [it, fresh] = seen.emplace(Normalised(e.texts[0]), std::make_pair(tier.file, e.line));
            if (!fresh) {
                diags.Error(tier.file, e.line,
                            "the same question as " + it->second.first + ":" +
                                std::to_string(it->second.second) + ": remove one or ask something else");
            }
        }
    }
    if (pool.tiers.size() != 3) {
        return;
    }
    const auto size = [&](std::size_t t) { return static_cast<std::int64_t>(pool.tiers[t].entries.size()); };
    const std::int64_t need = size(2) - TierSlack;
    for (std::size_t t = 0; t < 2; ++t) {
        if (size(t) < need) {
            diags.Error(pool.tiers[t].file, 0,
                        "tier " + std::to_string(t + 1) + " holds " + std::to_string(size(t)) +
                            " questions and tier 3 holds " + std::to_string(size(2)) + "; tier " +
                            std::to_string(t + 1) + " needs at least tier 3 less " +
                            std::to_string(TierSlack) + " (" + std::to_string(need) +
                            ") to keep the draw supplied: add " + std::to_string(need - size(t)) +
                            " to tier " + std::to_string(t + 1) + " or move some out of tier 3");
        }
    }
    if (!pool.built && size(0) + size(1) + size(2) > BankCapacity) {
        diags.Error(pool.tiers[2].file, 0,
                    "the pool holds " + std::to_string(size(0) + size(1) + size(2)) +
                        " questions; the game loads only the first " + std::to_string(BankCapacity) +
                        ": move the rest into another pool");
    }
}

void CheckPool(const Pool& pool, const BoardFit& fit, const CheckOptions& options, Diagnostics& diags) {
    for (std::size_t t = 0; t < pool.tiers.size(); ++t) {
        CheckTier(pool.tiers[t], static_cast<int>(t + 1), fit, options, diags);
    }
    CheckAcrossTiers(pool, diags);
}

std::string TierSummary(const Tier& tier, int tierNumber) {
    std::array<int, 5> atPlace{};
    for (const Entry& e : tier.entries) {
        if (e.correct && *e.correct >= 1 && *e.correct <= 4) {
            ++atPlace[static_cast<std::size_t>(*e.correct)];
        }
    }
    return "tier " + std::to_string(tierNumber) + ": " + std::to_string(tier.entries.size()) +
           " questions (right answer at places 1-4: " + std::to_string(atPlace[1]) + " " +
           std::to_string(atPlace[2]) + " " + std::to_string(atPlace[3]) + " " + std::to_string(atPlace[4]) +
           ")";
}

} // namespace quiztool

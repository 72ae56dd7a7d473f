// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizdata/ResultsTable.h"

#include "quizdata/Prizes.h"

namespace quizdata {
namespace {

constexpr const char* ResultsFile = "results.txt";

} // namespace

std::string PrizeText(std::uint8_t level) {
    if (level < Prizes.size()) {
        return std::string(Prizes[level]) + "  ";
    }
    return std::to_string(level) + "  ";
}

std::string ResultLine(std::uint8_t level, const std::string& name) {
    return PrizeText(level) + name;
}

ResultEntry ReadResultEntry(TextFile& f) {
    ResultEntry entry;
    entry.level = static_cast<std::uint8_t>(f.ReadInteger());
    f.SkipLine();
    entry.name = f.ReadLine();
    f.SkipLine();
    return entry;
}

void RecordResult(const std::string& name, std::uint8_t level) {
    TextFile f;
    f.OpenForReading(ResultsFile);
    std::array<ResultEntry, ResultRows> table;
    for (ResultEntry& entry : table) {
        entry = ReadResultEntry(f);
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].level < level) {
            for (std::size_t j = table.size() - 1; j > i; --j) {
                table[j] = std::move(table[j - 1]);
            }
            std::string clean = name;
            for (char& c : clean) {
                if (static_cast<unsigned char>(c) < 32) {
                    c = ' ';
                }
            }
            table[i] = ResultEntry{level, std::move(clean)};
            break;
        }
    }
    f.OpenForWriting(ResultsFile);
    for (const ResultEntry& entry : table) {
        f.WriteInteger(entry.level);
        f.EndLine();
        f.WriteText(entry.name);
        f.EndLine();
    }
    f.CloseFile();
}

} // namespace quizdata

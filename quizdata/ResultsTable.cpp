// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizdata/ResultsTable.h"

#include "quizdata/FilePlace.h"
#include "quizdata/Prizes.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>

namespace quizdata {
namespace {

constexpr const char* ResultsFile = "results.txt";
// Ten entries of the longest names the game writes fit many times over.
constexpr std::uint64_t ResultsReadLimit = 1 << 20;

std::optional<std::string> pendingNotice;

// Reads the ten entries of an open table; false when it cannot be read as one.
bool ReadEntries(TextFile& f, ResultsTable& table) {
    try {
        for (ResultEntry& entry : table) {
            entry = ReadResultEntry(f);
            if (f.CutShort()) {
                return false; // read no further: the rest may be endless
            }
        }
    } catch (const FileError& e) {
        if (e.Code != filecode::InvalidNumericInput) {
            throw;
        }
        return false;
    }
    return true;
}

void WriteTable(const ResultsTable& table) {
    TextFile f;
    f.OpenForWriting(ResultsFile);
    for (const ResultEntry& entry : table) {
        f.WriteInteger(entry.level);
        f.EndLine();
        f.WriteText(entry.name);
        f.EndLine();
    }
    f.CloseFile();
}

// Moves the table at place aside, under a new name beside it that nothing else has, and starts a fresh table
// of ten empty entries in its place. The caller holds the folder's lock.
void SetAside(const FilePlace& place) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string aside;
    for (int n = 1;; ++n) {
        // Appended piece by piece: GCC 12 at -O3 wrongly reports -Wrestrict for "-" + std::string.
        aside = place.path;
        aside += ".damaged-";
        aside += stamp;
        if (n > 1) {
            aside += '-';
            aside += std::to_string(n);
        }
        struct stat st;
        if (::lstat(aside.c_str(), &st) != 0) {
            break;
        }
    }
    if (std::rename(place.path.c_str(), aside.c_str()) != 0) {
        throw FileError::FromSystem(errno);
    }
    try {
        WriteTable(ResultsTable{});
    } catch (const FileError&) {
        // No fresh table (a full disk): the old one goes back, to be set aside by the next try.
        std::rename(aside.c_str(), place.path.c_str());
        throw;
    }
    pendingNotice = std::string(ResultsFile) + " could not be read as a table of results: it is kept as " +
                    aside + ", and a new " + ResultsFile + " has been started";
}

// The table as it stands, set aside and started afresh when it cannot be read. The caller holds the lock.
ResultsTable ReadOrStartAfresh(const FilePlace& place) {
    TextFile f;
    f.OpenForReading(ResultsFile, ResultsReadLimit);
    ResultsTable table;
    if (!ReadEntries(f, table)) {
        SetAside(place);
        return ResultsTable{};
    }
    f.CloseFile();
    return table;
}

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

ResultsTable ReadResultsTable() {
    const FilePlace place = PlaceOf(ResultsFile);
    const FolderLock lock(place.folder);
    return ReadOrStartAfresh(place);
}

std::optional<std::string> TakeResultsNotice() {
    std::optional<std::string> notice;
    notice.swap(pendingNotice);
    return notice;
}

void RecordResult(const std::string& name, std::uint8_t level) {
    const FilePlace place = PlaceOf(ResultsFile);
    const FolderLock lock(place.folder);
    ResultsTable table = ReadOrStartAfresh(place);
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
    WriteTable(table);
}

} // namespace quizdata

// SPDX-License-Identifier: GPL-3.0-or-later
// The results reader with RecordResult on any "results.txt". Input: one byte of level, one byte whose low
// seven bits are the length of the name that follows (its high bit set: there is no "results.txt"), then the
// file. The table is first read with ReadResultEntry; when that read fails (or is cut short), the record must
// set the file aside whole, say so once and start a fresh table; either way it leaves exactly ten entries:
// the old ones (none when set aside) with the new one ranked in.
#include "FuzzSupport.h"

#include "quizdata/Errors.h"
#include "quizdata/ResultsTable.h"
#include "quizdata/TextFile.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::EnterTemporaryWorkingDirectory(argc, argv);
    return 0;
}

namespace {

constexpr char ResultsFile[] = "results.txt";

using Table = std::array<quizdata::ResultEntry, quizdata::ResultRows>;

bool SameEntry(const quizdata::ResultEntry& a, const quizdata::ResultEntry& b) {
    return a.level == b.level && a.name == b.name;
}

bool Ranked(const Table& table) {
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (table[i - 1].level < table[i].level) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::uint8_t level = data[0];
    const bool noFile = (data[1] & 0x80) != 0;
    const std::size_t nameSize = std::min<std::size_t>(data[1] & 0x7F, size - 2);
    const std::string name(reinterpret_cast<const char*>(data + 2), nameSize);
    const std::string original(reinterpret_cast<const char*>(data + 2 + nameSize), size - 2 - nameSize);

    std::remove(ResultsFile);
    if (noFile) {
        try {
            quizdata::RecordResult(name, level);
            FUZZ_UNREACHABLE("a result was recorded without a results file");
        } catch (const quizdata::FileError& e) {
            FUZZ_CHECK(e.Code == quizdata::filecode::FileNotFound);
        }
        FUZZ_CHECK(!fuzzsupport::Exists(ResultsFile)); // never created
        return 0;
    }
    fuzzsupport::WriteFile(ResultsFile, original);

    Table before;
    bool readable = true;
    {
        quizdata::TextFile f;
        f.OpenForReading(ResultsFile);
        try {
            for (quizdata::ResultEntry& entry : before) {
                entry = quizdata::ReadResultEntry(f);
                readable = readable && !f.CutShort();
            }
            f.CloseFile();
        } catch (const quizdata::FileError& e) {
            FUZZ_CHECK(e.Code == quizdata::filecode::InvalidNumericInput);
            readable = false;
        }
    }

    quizdata::RecordResult(name, level);
    FUZZ_CHECK(quizdata::TakeResultsNotice().has_value() == !readable);
    int setAside = 0;
    for (const auto& e : std::filesystem::directory_iterator(".")) {
        const std::string entry = e.path().filename().string();
        if (entry.rfind("results.txt.damaged-", 0) == 0) {
            std::string kept;
            FUZZ_CHECK(fuzzsupport::ReadFile(entry.c_str(), kept) && kept == original); // kept whole
            std::filesystem::remove(e.path());
            ++setAside;
        }
    }
    FUZZ_CHECK(setAside == (readable ? 0 : 1));
    if (!readable) {
        before = Table{}; // the fresh table
    }

    // The expected table: the new entry before the first one of a strictly lower level, the tenth dropping
    // out.
    Table expected = before;
    std::string cleanName = name;
    for (char& c : cleanName) {
        if (static_cast<unsigned char>(c) < 32) {
            c = ' ';
        }
    }
    std::size_t place = expected.size();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i].level < level) {
            place = i;
            break;
        }
    }
    if (place < expected.size()) {
        for (std::size_t j = expected.size() - 1; j > place; --j) {
            expected[j] = expected[j - 1];
        }
        expected[place] = {level, cleanName};
    }
    FUZZ_CHECK(level != 0 || place == expected.size()); // a level of 0 never enters

    // The file holds exactly the twenty lines of the ten entries, in CR LF, nothing else.
    std::string written;
    for (const quizdata::ResultEntry& entry : expected) {
        written += std::to_string(entry.level) + "\r\n" + entry.name + "\r\n";
    }
    std::string after;
    FUZZ_CHECK(fuzzsupport::ReadFile(ResultsFile, after));
    FUZZ_CHECK(after == written);

    // And it reads back as those ten entries, ranked if the table was ranked before.
    Table reread;
    quizdata::TextFile f;
    f.OpenForReading(ResultsFile);
    for (quizdata::ResultEntry& entry : reread) {
        entry = quizdata::ReadResultEntry(f);
    }
    FUZZ_CHECK(f.AtEndOfFile());
    f.CloseFile();
    for (std::size_t i = 0; i < reread.size(); ++i) {
        FUZZ_CHECK(SameEntry(reread[i], expected[i]));
    }
    FUZZ_CHECK(!Ranked(before) || Ranked(reread));
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quizdata/TextFile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quizdata {

// One row of "results.txt": the prize level kept and the player's name (GEORGIAN-PS bytes, may be empty).
struct ResultEntry {
    std::uint8_t level = 0;
    std::string name;
};

constexpr int ResultRows = 10;

// The prize of a level followed by two blanks: "00.000  " for 0, "20  " .. "20.000  " for 1..15; above 15 the
// level's decimal number and two blanks.
std::string PrizeText(std::uint8_t level);

// PrizeText(level) followed directly by the name: one row of the results window.
std::string ResultLine(std::uint8_t level, const std::string& name);

// Reads the next entry from a file open for reading: a level line (low 8 bits) and a name line. Past the end
// of the file an entry reads as level 0 with an empty name. Raises FileError InvalidNumericInput on a
// malformed level.
ResultEntry ReadResultEntry(TextFile& f);

using ResultsTable = std::array<ResultEntry, ResultRows>;

// Every reading of "results.txt" below takes the folder's lock (quizdata/FilePlace.h), so that two copies of
// the game on one folder never lose a row to each other, and reads no more than a table the game could have
// written (1 MiB), so that no file, however long its lines, stalls it. A table that cannot be read (a level
// that is no integer, a name longer than TextFile::MaxTextField, more than the limit before the tenth entry)
// is set aside under a name the player can see, "results.txt.damaged-YYYYMMDD-HHMMSS" beside it, and a fresh
// table started in its place; TakeResultsNotice then tells it once. The file must exist: a missing one raises
// FileError FileNotFound and is not created; any other fault of the file raises its FileError.

// The ten entries of "results.txt", for the results window.
ResultsTable ReadResultsTable();

// Ranks (name, level) into "results.txt": it goes before the first entry of a strictly lower level, the tenth
// drops out, and all ten are written back (even when nothing changed). Bytes below 32 in the name are written
// as blanks so the table keeps its lines.
void RecordResult(const std::string& name, std::uint8_t level);

// The message of the last table set aside, naming both files, once; nullopt when there is none to tell.
std::optional<std::string> TakeResultsNotice();

} // namespace quizdata

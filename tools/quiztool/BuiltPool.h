// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quizdata/QuestionPool.h"
#include "tools/quiztool/PoolModel.h"

#include <optional>
#include <string>

namespace quiztool {

// The most questions the game's bank holds; it loads no more.
inline constexpr std::int64_t BankCapacity = quizdata::QuestionPool::BankSize;

// Writes "question.txt" at path through the game's text-file layer: the three counts on the first line, then
// six lines per question (the question, answers 1 to 4, the right answer's number), GEORGIAN-PS bytes, CR LF.
// Requires three tiers whose entries have correct 1..4 and texts that FitsGeorgian and hold no control byte.
// Raises quizdata::FileError when the file cannot be written.
void WritePool(const std::string& path, const Pool& pool);

// Reads a built "question.txt" with the same steps as the game's loader, keeping the line of every question
// and the correct-answer line as written. Texts come back as UTF-8. What the game would misread goes to
// diags: an unreadable file or header, fewer questions than the counts announce, a correct-answer line that
// is no number, text after the last question. Returns three tiers named path.
Pool ReadBuiltPool(const std::string& path, Diagnostics& diags);

// Loads path with the game's own loader (quizdata::QuestionPool::LoadQuestionPool) in a scratch working
// directory, beside an empty register. Returns the loader's error message, or nothing when it loads.
std::optional<std::string> LoadLikeTheGame(const std::string& path);

// True when the file looks like a built pool: its first non-blank byte starts an integer field, where a
// source starts with "#" or "? ".
bool LooksBuilt(const std::string& path);

} // namespace quiztool

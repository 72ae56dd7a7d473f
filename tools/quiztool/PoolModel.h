// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/AppError.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quiztool {

// A reviewed warning that stands: a source's comment "# ok: KIND: why" right above a question accepts the
// warnings of that kind on the question ("expiring", "give-away").
struct Acceptance {
    std::string kind;
    int line = 0;
};

// One question as the author sees it. Texts are UTF-8, whatever file they came from.
struct Entry {
    std::array<std::string, 5> texts; // [0] the question, [1]..[4] the answers in board order
    // The right answer's number as the file states it; empty when the file's line is no number at all.
    std::optional<std::int32_t> correct;
    std::string correctText; // the correct-answer line of a built pool, as written
    int line = 0; // line of the question; answer k stands on line + k, the correct number on line + 5
    std::vector<Acceptance> accepted;
};

// One tier of questions and the file that holds it.
struct Tier {
    std::string file;
    std::vector<Entry> entries;
};

// A whole pool: three tiers for a built "question.txt" or for three sources given in tier order.
struct Pool {
    std::vector<Tier> tiers;
    bool built = false; // read from a built "question.txt" (GEORGIAN-PS, six-line blocks)
};

enum class Severity { Error, Warning };

struct Diagnostic {
    Severity severity = Severity::Error;
    std::string file;
    int line = 0; // 0: the file as a whole
    std::string message;
};

// "file:line: message", or "file: message" when there is no line; warnings carry "warning: ".
std::string Format(const Diagnostic& d);

class Diagnostics {
  public:
    void Error(const std::string& file, int line, std::string message);
    void Warning(const std::string& file, int line, std::string message);
    // A warning the source accepted: counted, not reported.
    void Accepted();
    int errors() const;
    int warnings() const;
    int accepted() const { return accepted_; }
    const std::vector<Diagnostic>& items() const { return items_; }

  private:
    std::vector<Diagnostic> items_;
    int accepted_ = 0;
};

// A failure of the tool itself (a file it cannot read or write), as opposed to a fault in a pool.
class ToolError : public base::AppError {
  public:
    using AppError::AppError;
};

// How an author names text k of a question: "the question", "answer 1" .. "answer 4".
std::string TextName(int k);

} // namespace quiztool

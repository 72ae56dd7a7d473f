// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Random.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quizdata {

// One quiz question: texts are GEORGIAN-PS bytes, Correct the number 1..4 of the right answer.
struct questions {
    std::string Question;
    std::string Answer1;
    std::string Answer2;
    std::string Answer3;
    std::string Answer4;
    std::uint8_t Correct = 0;
};

// The question pool ("question.txt", three tiers of rising difficulty) and the used-question register
// ("number.txt", written back as "Number.txt"). One instance for the run; a fresh one is all zero.
class QuestionPool {
  public:
    static constexpr std::int32_t BankSize = 5000;

    QuestionPool();

    // Reads "question.txt" then the register from the working directory. Raises FileError or ConversionError
    // at the failing step; what was stored before it stays. More than 5000 questions: the first 5000 are
    // loaded and the counts lowered, tier 3 first, to describe what was loaded. First it removes the hidden
    // new files that killed writes of the register and of "results.txt" left behind.
    void LoadQuestionPool();

    // Writes the register: the count, then the marked bank indices in ascending order. It goes to the entry
    // the load read it from, whatever its letter case, else to "Number.txt" as names are matched. When the
    // last load failed before it reached the register, nothing is written: the marks on the disk were never
    // read, and writing this run's alone would lose them.
    //
    // Another copy of the game may have written the register since this one last read or wrote it. So the
    // save reads it again under the folder's lock and merges: the marks this run added since, and the ones it
    // cleared, are applied to what the disk holds, and the count moves by as much as this run's did. The
    // merged register is both written and taken as this run's own. A register that cannot be read whole is
    // taken as unchanged since.
    void SaveUsedRegister();

    // Clears every mark and the count in memory; the file is untouched.
    void ClearUsedRegister();

    // Chooses an unmarked question of tier 1..3 uniformly, marks it and returns its bank index. Always ends:
    // a tier with no question, or lying outside the bank, raises PoolError naming the tier; a tier whose
    // questions are all marked has its marks cleared first. After a load that reached the register, the
    // register is saved at once, so that no end of the run (a logout, a signal, a lost display, a crash)
    // loses the question; a failure of that save is not reported here, as the close saves again and reports.
    std::int32_t DrawQuestion(int tier, base::Random& random);

    // The new game's clear rule: Tier3Count - UsedCount below 15 (signed 32-bit).
    bool RegisterRunsLow() const;

    std::vector<questions> QuestionBank; // indexed 1..5000; index 0 unused
    std::int32_t Tier1Count = 0;
    std::int32_t Tier2Count = 0;
    std::int32_t Tier3Count = 0;
    std::vector<bool> UsedFlags; // indexed 1..5000
    std::int32_t UsedCount = 0;
    bool DrawDone = false;

  private:
    struct Register {
        std::vector<bool> marks; // indexed 1..5000
        std::int32_t count = 0;
    };
    // The register on the disk as the load rule reads it; false when it cannot be read whole.
    bool ReadSavedRegister(const std::string& name, Register& saved) const;
    void Remember(); // this run's register is what the disk holds now

    std::string registerEntry_;    // the register's file as the load found it ("" none found)
    bool registerUnread_ = false;  // the last load stopped before it reached the register
    bool registerReached_ = false; // a load reached the register: draws save it
    Register lastKnown_;           // the register as this run last read or wrote it
};

// a - b in signed 32-bit arithmetic, wrapping as the register rules are defined.
std::int32_t Difference32(std::int32_t a, std::int32_t b);

} // namespace quizdata

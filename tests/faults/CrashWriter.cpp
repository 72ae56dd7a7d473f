// SPDX-License-Identifier: GPL-3.0-or-later
// The program the crash test kills: in its working directory it saves the register and records a result,
// round after round, as the game does at its close and at the end of a game, until it is killed. Before each
// round it writes the round's number (4 bytes) to its standard output, so the test knows which round it
// interrupted.
#include "CrashWriter.h"
#include "quizdata/ResultsTable.h"

#include <unistd.h>

#include <cstdint>

int main() {
    quizdata::QuestionPool pool;
    for (std::int32_t k = 1;; ++k) {
        if (write(STDOUT_FILENO, &k, sizeof k) != sizeof k) {
            return 1;
        }
        crashtest::MarkRound(pool, k);
        pool.SaveUsedRegister();
        quizdata::RecordResult(crashtest::NameOfRound(k),
                               static_cast<std::uint8_t>(crashtest::LevelOfRound(k)));
    }
}

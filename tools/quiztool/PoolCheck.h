// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/quiztool/BoardFit.h"
#include "tools/quiztool/PoolModel.h"

namespace quiztool {

struct CheckOptions {
    int minPerTier = 0;     // warn about tiers with fewer questions (0: no such warning)
    bool measureFit = true; // the fit on the board; false leaves it unmeasured
};

// The faults that keep a text out of "question.txt" at all: characters with no GEORGIAN-PS byte, text that is
// not UTF-8, control characters (a CR, LF or byte 26 would break the file's lines). Reported for every entry.
void CheckStorable(const Tier& tier, Diagnostics& diags);

// Every rule of a playable pool, for one tier: the storable texts, no empty text, four different answers, the
// right answer 1 to 4, each place holding 22% to 28% of the tier's right answers, at least five questions,
// and the fit on the board (measured by fit, unless options say not to). tierNumber (1..3) names the tier in
// messages.
void CheckTier(const Tier& tier, int tierNumber, const BoardFit& fit, const CheckOptions& options,
               Diagnostics& diags);

// The rules across the tiers of one pool: no question twice (ignoring case and runs of blanks), and, for a
// pool of three tiers, tier sizes that keep every game's draw supplied (tiers 1 and 2 each at least tier 3
// less 10; at most 5000 questions in all).
void CheckAcrossTiers(const Pool& pool, Diagnostics& diags);

// Every rule above on one pool: each tier (numbered by its place in the pool), then across the tiers. What
// check reports, and what keeps build from writing a pool.
void CheckPool(const Pool& pool, const BoardFit& fit, const CheckOptions& options, Diagnostics& diags);

// The key two texts compare by: blanks collapsed and trimmed, letters case-folded.
std::string Normalised(const std::string& utf8);

// "tier 1: 200 questions (right answer at places 1-4: 50 50 49 51)".
std::string TierSummary(const Tier& tier, int tierNumber);

} // namespace quiztool

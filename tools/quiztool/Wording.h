// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/quiztool/PoolModel.h"

#include <string>
#include <vector>

namespace quiztool {

// The rules on how a question is written, as far as a program can tell, reported at the line of the text:
// errors for unbalanced „ and “, blanks doubled or out of place, a question that ends in neither "?" nor ":"
// (a completion); warnings for words that make a fact expire ("ამჟამად", "დღეს", "ბოლო" ...) and for
// give-aways: a root of three or more letters that the question shares with the right answer alone, in any
// case form or inside a compound ("მთაზე", "მთაწმინდაზე"), and an answer written unlike the three others
// (alone abbreviated, alone in Latin or Georgian letters, alone with its number in digits, Roman numerals or
// words). Blank texts are left to the rule on empty texts.
void CheckWording(const std::string& file, const Entry& e, Diagnostics& diags);

// A tier in which the right answer is the longest of the four in more than 30% of its questions lets a player
// guess by length: an error naming the lines of those questions.
void CheckLengthGuess(const Tier& tier, int tierNumber, Diagnostics& diags);

// The words of a UTF-8 text that date the fact it states, in text order.
std::vector<std::string> ExpiringWords(const std::string& utf8);

// The stem two Georgian word forms are compared by: lower case, the case ending or postposition taken off,
// and the stem's final vowel, so that "ვენერა", "ვენერას" and "ვენერის" meet.
std::string WordStem(const std::string& utf8Word);

} // namespace quiztool

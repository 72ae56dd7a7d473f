// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quiztool {

// Runs one command line of the tool (args without the program name):
//   build OUT.txt TIER1.txt TIER2.txt TIER3.txt     sources to "question.txt"
//   extract QUESTION.txt OUTDIR                      a built pool back to OUTDIR/tier1.txt .. tier3.txt
//   check [--min-per-tier N] [--strict] FILES...     the rules of a playable pool, on sources or built pools
//   winner NAME [CODE]                               the win window's code for a UTF-8 name, or whether CODE
//                                                    is that code
// Faults go to err as "file:line: what to change", the summary to out. Returns the exit status: 0 on success,
// 1 when a file has a fault (or, with --strict, a warning) or cannot be read or written, or a winner's code
// does not match, 2 on a bad command line. Never throws.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace quiztool

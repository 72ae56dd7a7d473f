// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/quiztool/PoolModel.h"

#include <string>
#include <vector>

namespace quiztool {

// The authoring source of one tier: UTF-8 text, one block per question, blocks separated by an empty line. A
// block is five lines: "? " and the question, then the four answers in board order, the right one starting
// with "= ", the three wrong ones with "- ". Lines starting with "#" between blocks are comments. CR LF line
// ends and a leading byte-order mark are accepted, as Windows editors write them.

// Parses the text of a source; every fault of form goes to diags under the name file. Returns the well-formed
// blocks (each with correct set to 1..4), in file order.
Tier ParseSource(const std::string& file, const std::string& text, Diagnostics& diags);

// Reads and parses the source at path. Raises ToolError when the file cannot be read.
Tier ReadSource(const std::string& path, Diagnostics& diags);

// The source text of a tier, without comments: what ParseSource reads back to the same questions.
// Requires every entry's correct to be 1..4 and its texts to hold no line break.
std::string FormatSource(const Tier& tier);

// Reads a whole file as bytes. Raises ToolError naming the file and the system's reason.
std::string ReadWholeFile(const std::string& path);

// A file to write and its whole content.
struct NewFile {
    std::string path;
    std::string bytes;
};

// Writes new files whole or not at all: each goes to a hidden file beside it, is flushed to the disk and only
// then takes its name. Refuses to replace an existing file, so no author's work is overwritten. When any of
// them fails (a full disk, a name taken meanwhile), none is left behind, neither the new files nor the hidden
// ones. Raises ToolError naming the file and the system's reason.
void WriteNewFiles(const std::vector<NewFile>& files);

} // namespace quiztool

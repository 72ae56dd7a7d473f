// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace base {

// How a relative file name of the game resolved against the working directory.
struct ResolvedName {
    enum class Status {
        Found,         // path names an existing entry (file, folder or other)
        Missing,       // every folder exists; path is where the file would be created, under the name given
        FolderMissing, // a folder of the name does not exist; path is meaningless
    };
    Status status = Status::Missing;
    std::string path;
};

// Resolves a game file name without regard to ASCII letter case. A backslash or a slash separates folders
// ("sound\p.wav"). Each part matches an existing entry exactly, else the first entry in name order that
// matches ignoring case. Relative names resolve against the current working directory.
ResolvedName ResolveFileName(const std::string& name);

} // namespace base

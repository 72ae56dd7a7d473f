// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace quizdata {

// Where a data file really is: the path its symbolic links finally lead to. A link is followed as the
// kernel's protected_symlinks rule would follow it, whatever the system's own setting: in a folder that
// everyone may write to and that is sticky (such as /tmp), only a link owned by the follower or by the
// folder's owner; another link there is refused with EACCES, so a link planted by another user never leads
// the game's reads or writes anywhere. The final open of the place is made without following links
// (O_NOFOLLOW), so a link swapped in after the resolving cannot redirect it.
struct FilePlace {
    std::string path;   // the final target ("" when err is set)
    std::string folder; // its folder, "" for the working directory, else ending in '/'
    std::string leaf;   // its name in that folder
    int err = 0;        // 0, or the error number that stopped the resolving (EACCES, ELOOP, ...)
};

// Follows the links of path (already resolved as base::ResolveFileName resolves the game's names).
FilePlace FinalPlace(const std::string& path);

// The game's name of a data file (matched without regard to case against the working directory), resolved
// to its place. A missing folder of the name gives ENOTDIR.
FilePlace PlaceOf(const std::string& name);

// An exclusive lock on a folder (flock on the folder itself), held while the object lives. Every copy of the
// game takes it around its read-merge-write of the register and its read-rank-write of the results table,
// so that two copies on one folder never write over each other's work. Taking it waits for the copy that
// holds it, which holds it only for one write. A folder that cannot be opened is not locked: the write that
// follows then reports the fault itself.
class FolderLock {
  public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int fd_ = -1;
};

// The name of the hidden new file a write of the file named leaf makes beside it, without its six random
// letters: "." + leaf (cut to 200 bytes) + ".".
std::string HiddenNewFilePrefix(const std::string& leaf);

// Removes what killed writes of the file at place left in its folder: the hidden new files named by
// HiddenNewFilePrefix and six letters or digits, and only those. The caller holds the folder's lock, so no
// write in progress loses its new file.
void RemoveLeftovers(const FilePlace& place);

} // namespace quizdata

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace quizdata {

// The whole-file replace behind every write of a data file. The new content goes to a new file beside the old
// one (a hidden name in the same folder), is flushed to the disk at the commit and renamed over the old file,
// which keeps its permission bits and, where the system allows, its owner. Until then the old file stays as
// it was; a failure, or a replacement dropped before its commit, removes the new file and leaves the old one
// untouched. So the folder must be writable, not only the file. A symbolic link stays a link: its final
// target is replaced, in the target's folder, where the link rule of quizdata/FilePlace.h lets the game
// follow it. Only a regular file is replaced: a device, a pipe or a socket in its place is refused, without
// waiting for the other end.
//
// Every operation answers 0 or the error number of the system call that failed; after a failure the
// replacement is abandoned.
class FileReplacement {
  public:
    FileReplacement() = default;
    ~FileReplacement() { Abandon(); }
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Starts replacing the file at path. Refused at once where the commit could not replace it: a read-only
    // file or folder, a folder, pipe or socket in its place (EACCES and the like), a missing folder.
    int Begin(const std::string& path);
    int Write(const char* bytes, std::size_t n);
    // Puts the new content in the old one's place and ends the replacement.
    int Commit();
    // Drops the new content; the old file stays as it was. Nothing to do when none was begun.
    void Abandon();

  private:
    int Fail(int err);

    int fd_ = -1;
    std::string target_; // the file the new content replaces at the commit
    std::string folder_; // its folder ("" the working directory)
    std::string temp_;   // the new file until it is renamed over target_
};

} // namespace quizdata

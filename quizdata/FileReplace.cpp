// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizdata/FileReplace.h"

#include "quizdata/FilePlace.h"
#include "quizdata/WriteSteps.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quizdata {
namespace {

WriteStepHook stepHook = nullptr;

// A new, hidden file beside target, named after it; -1 with errno set when none could be made.
int CreateBeside(const FilePlace& target, mode_t mode, std::string& made) {
    static unsigned counter = 0;
    const char* digits = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Another program writing the same file at the same moment draws other letters.
    std::uint64_t x =
        static_cast<std::uint64_t>(::getpid()) << 32 ^ static_cast<std::uint64_t>(::time(nullptr));
    for (int attempt = 0; attempt < 100; ++attempt) {
        x = x * 6364136223846793005u + 1442695040888963407u + ++counter;
        std::string name = target.folder + HiddenNewFilePrefix(target.leaf);
        for (int i = 0; i < 6; ++i) {
            name += digits[(x >> (16 + 5 * i)) % 36];
        }
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            made = fd >= 0 ? name : std::string();
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

} // namespace

WriteStepHook SetWriteStepHook(WriteStepHook hook) {
    const WriteStepHook before = stepHook;
    stepHook = hook;
    return before;
}

int InjectedFault(WriteStep step) {
    return stepHook != nullptr ? stepHook(step) : 0;
}

int FileReplacement::Fail(int err) {
    Abandon();
    return err;
}

void FileReplacement::Abandon() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str()); // the old file stays as it was
    }
    fd_ = -1;
    temp_.clear();
    target_.clear();
    folder_.clear();
}

int FileReplacement::Begin(const std::string& path) {
    Abandon();
    const FilePlace target = FinalPlace(path);
    if (target.err != 0) {
        return target.err;
    }
    // Opening the old file for writing, without emptying it, asks the system whether it may be written at
    // all: a read-only file is refused. Never following a link swapped in since the resolving, and never
    // blocking: a pipe with no reader fails at once, and one with a reader is refused below.
    const int old = ::open(target.path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    bool exists = false;
    if (old < 0) {
        if (errno != ENOENT) {
            return errno;
        }
    } else {
        const int err = ::fstat(old, &st) != 0 ? errno : 0;
        ::close(old);
        if (err != 0) {
            return err;
        }
        if (!S_ISREG(st.st_mode)) {
            return EACCES; // a device (a disk's first sector is its partition table), a pipe or a socket
        }
        exists = true;
    }
    if (const int injected = InjectedFault(WriteStep::CreateNew)) {
        return injected;
    }
    // A new file is made as the open of a missing one would make it; a replacement starts private and takes
    // the old file's owner and permission bits before it holds anything.
    const int fd = CreateBeside(target, exists ? 0600 : 0666, temp_);
    if (fd < 0) {
        return errno;
    }
    fd_ = fd;
    target_ = target.path;
    folder_ = target.folder;
    if (exists) {
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
            // Only a privileged user may give a file away; otherwise the new file stays the writer's own.
            (void)!::fchown(fd, st.st_uid, st.st_gid);
        }
        if (::fchmod(fd, st.st_mode & 07777) != 0) {
            return Fail(errno);
        }
    }
    return 0;
}

int FileReplacement::Write(const char* bytes, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        if (const int err = InjectedFault(WriteStep::WriteOut)) {
            return Fail(err);
        }
        const ssize_t put = ::write(fd_, bytes + done, n - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put == 0) {
            return Fail(ENOSPC);
        } else if (errno != EINTR) {
            return Fail(errno);
        }
    }
    return 0;
}

int FileReplacement::Commit() {
    if (int err = InjectedFault(WriteStep::SyncNew); err != 0 || ::fsync(fd_) != 0) {
        return Fail(err != 0 ? err : errno);
    }
    if (const int err = InjectedFault(WriteStep::CloseNew)) {
        return Fail(err);
    }
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) {
        return Fail(errno);
    }
    if (int err = InjectedFault(WriteStep::Replace);
        err != 0 || ::rename(temp_.c_str(), target_.c_str()) != 0) {
        return Fail(err != 0 ? err : errno);
    }
    temp_.clear();
    // The new content is the file now; a failure to flush the folder changes nothing the player could mend.
    if (InjectedFault(WriteStep::SyncFolder) == 0) {
        const int dir = ::open(folder_.empty() ? "." : folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    target_.clear();
    folder_.clear();
    return 0;
}

} // namespace quizdata

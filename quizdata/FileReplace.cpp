// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizdata/FileReplace.h"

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

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a path finally names once its symbolic links are followed (the path itself when it is none, is
// missing or cannot be examined: the open that follows then reports why). 0 or the error number in err.
std::string FinalTarget(std::string path, int& err) {
    err = 0;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return path;
        }
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t got = ::readlink(path.c_str(), target.data(), target.size());
        if (got < 0) {
            err = errno;
            return path;
        }
        target.resize(static_cast<std::size_t>(got));
        path = (!target.empty() && target[0] == '/') ? target : FolderOf(path) + target;
    }
    err = ELOOP;
    return path;
}

// A new, hidden file beside target, named after it; -1 with errno set when none could be made.
int CreateBeside(const std::string& target, mode_t mode, std::string& made) {
    static unsigned counter = 0;
    const std::string folder = FolderOf(target);
    // Kept well below the longest name a folder takes, whatever the target's own length.
    const std::string base = target.substr(folder.size()).substr(0, 200);
    const char* digits = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Another program writing the same file at the same moment draws other letters.
    std::uint64_t x =
        static_cast<std::uint64_t>(::getpid()) << 32 ^ static_cast<std::uint64_t>(::time(nullptr));
    for (int attempt = 0; attempt < 100; ++attempt) {
        x = x * 6364136223846793005u + 1442695040888963407u + ++counter;
        std::string name = folder + "." + base + ".";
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
}

int FileReplacement::Begin(const std::string& path) {
    Abandon();
    int err = 0;
    const std::string target = FinalTarget(path, err);
    if (err != 0) {
        return err;
    }
    // Opening the old file for writing, without emptying it, asks the system whether it may be written at
    // all, as writing in place would: a read-only file is refused. Never blocking: a pipe with no reader
    // fails at once, and one with a reader is refused below.
    const int old = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    bool exists = false;
    if (old < 0) {
        if (errno != ENOENT) {
            return errno;
        }
    } else {
        if (::fstat(old, &st) != 0) {
            err = errno;
            ::close(old);
            return err;
        }
        if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
            // A device cannot be replaced: it is written in place.
            fd_ = old;
            return ::fcntl(old, F_SETFL, ::fcntl(old, F_GETFL) & ~O_NONBLOCK) != 0 ? Fail(errno) : 0;
        }
        ::close(old);
        if (!S_ISREG(st.st_mode)) {
            return EACCES; // a pipe or a socket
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
    target_ = target;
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
    if (temp_.empty()) {
        // Written in place.
        const int closed = ::close(fd_);
        fd_ = -1;
        return closed != 0 ? errno : 0;
    }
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
        const std::string folder = FolderOf(target_);
        const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    target_.clear();
    return 0;
}

} // namespace quizdata

// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizdata/FilePlace.h"

#include "base/FileNames.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quizdata {
namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Whether the protected_symlinks rule lets this process follow the link st (lstat) standing in folder.
bool MayFollow(const struct stat& link, const std::string& folder) {
    struct stat dir;
    if (::stat(folder.empty() ? "." : folder.c_str(), &dir) != 0) {
        return true; // the open that follows reports what is wrong with the folder
    }
    const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == ::geteuid() || link.st_uid == dir.st_uid;
}

} // namespace

FilePlace FinalPlace(const std::string& start) {
    FilePlace place;
    std::string path = start;
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            break; // not a link, or missing: the open that follows tells which
        }
        if (hops == 40) {
            place.err = ELOOP;
            return place;
        }
        const std::string folder = FolderOf(path);
        if (!MayFollow(st, folder)) {
            place.err = EACCES;
            return place;
        }
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t got = ::readlink(path.c_str(), target.data(), target.size());
        if (got < 0) {
            place.err = errno;
            return place;
        }
        target.resize(static_cast<std::size_t>(got));
        path = (!target.empty() && target[0] == '/') ? target : folder + target;
    }
    place.path = path;
    place.folder = FolderOf(path);
    place.leaf = path.substr(place.folder.size());
    return place;
}

FilePlace PlaceOf(const std::string& name) {
    const base::ResolvedName resolved = base::ResolveFileName(name);
    if (resolved.status == base::ResolvedName::Status::FolderMissing) {
        FilePlace missing;
        missing.err = ENOTDIR;
        return missing;
    }
    return FinalPlace(resolved.path);
}

FolderLock::FolderLock(const std::string& folder)
    : fd_(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0) {
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) {
        ::close(fd_); // releases the lock
    }
}

std::string HiddenNewFilePrefix(const std::string& leaf) {
    // Kept well below the longest name a folder takes, whatever the target's own length.
    // Appended, not "." + ...: GCC 12 at -O3 wrongly reports -Wrestrict for a literal plus a string.
    std::string prefix = ".";
    prefix.append(leaf, 0, 200);
    prefix += '.';
    return prefix;
}

void RemoveLeftovers(const FilePlace& place) {
    if (place.err != 0 || place.leaf.empty()) {
        return;
    }
    const std::string prefix = HiddenNewFilePrefix(place.leaf);
    DIR* d = ::opendir(place.folder.empty() ? "." : place.folder.c_str());
    if (d == nullptr) {
        return;
    }
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        bool ours = true;
        for (std::size_t i = prefix.size(); i < name.size(); ++i) {
            const char c = name[i];
            ours = ours && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
        }
        struct stat st;
        const std::string path = place.folder + name;
        if (ours && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            ::unlink(path.c_str());
        }
    }
    ::closedir(d);
}

} // namespace quizdata

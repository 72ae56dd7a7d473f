// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WorkingDirectory.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace faulttest {

// What a scenario run in a child process saw, as named texts, sent back to the test over a pipe.
using Observations = std::map<std::string, std::string>;

// Every entry under the working directory as it stands: a file by its bytes and permission bits, a folder, a
// link by its target, a pipe or socket by its kind. A file the process may not read, or one of more than
// 16 MiB, is known by its size. Two snapshots compare equal when nothing was changed.
inline std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> entries;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(".", ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().lexically_normal().string();
        struct stat st;
        if (lstat(name.c_str(), &st) != 0) {
            continue;
        }
        if (S_ISLNK(st.st_mode)) {
            entries[name] = "link to " + std::filesystem::read_symlink(name, ec).string();
        } else if (S_ISDIR(st.st_mode)) {
            entries[name] = "folder";
        } else if (!S_ISREG(st.st_mode)) {
            entries[name] = "special, mode " + std::to_string(st.st_mode); // a pipe is never opened
        } else if (access(name.c_str(), R_OK) != 0) {
            entries[name] = "unreadable, " + std::to_string(st.st_size) + " bytes";
        } else if (st.st_size > (16 << 20)) {
            // A file of hundreds of megabytes (a row's own fault) by its size and its inode's times, not
            // read.
            entries[name] = "mode " + std::to_string(st.st_mode & 0777) + ": " + std::to_string(st.st_size) +
                            " bytes, inode " + std::to_string(st.st_ino) + " changed at " +
                            std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec);
        } else {
            entries[name] = "mode " + std::to_string(st.st_mode & 0777) + ": " + testsupport::ReadFile(name);
        }
    }
    return entries;
}

// The names whose entries differ between two snapshots, comma-separated ("" when none).
inline std::string Changed(const std::map<std::string, std::string>& before,
                           const std::map<std::string, std::string>& after) {
    std::string names;
    auto add = [&](const std::string& name) { names += (names.empty() ? "" : ",") + name; };
    for (const auto& [name, content] : before) {
        const auto found = after.find(name);
        if (found == after.end() || found->second != content) {
            add(name);
        }
    }
    for (const auto& [name, content] : after) {
        if (before.count(name) == 0) {
            add(name);
        }
    }
    return names;
}

// Lets every user read and write the working directory and what it holds, so that the scenario's child,
// which runs as an unprivileged user when the tests run as root, meets only the fault the row makes.
inline void OpenToAll() {
    std::error_code ec;
    std::filesystem::permissions(".", std::filesystem::perms::all, ec);
    for (auto it = std::filesystem::recursive_directory_iterator(".", ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_symlink()) {
            const auto perms =
                it->is_directory()
                    ? std::filesystem::perms::all
                    : std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                          std::filesystem::perms::group_read | std::filesystem::perms::group_write |
                          std::filesystem::perms::others_read | std::filesystem::perms::others_write;
            std::filesystem::permissions(it->path(), perms, ec);
        }
    }
}

inline std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

inline std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            out += text[i + 1] == 'n' ? '\n' : text[i + 1];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Runs scenario in a child process as an unprivileged user (testsupport::RunUnprivileged), so that permission
// faults fault even for root, and returns what it observed. The child never returns into the test: a crash in
// it shows as the key "exit" being other than "0", an exception that left the scenario under "escaped".
// Requires: the working directory open to all (OpenToAll) apart from the row's own fault.
inline Observations RunObserved(const std::function<void(Observations&)>& scenario) {
    int fds[2];
    if (pipe(fds) != 0) {
        return {{"exit", "no pipe"}};
    }
    const int status = testsupport::RunUnprivileged([&] {
        close(fds[0]);
        Observations seen;
        try {
            scenario(seen);
        } catch (const std::exception& e) {
            seen["escaped"] = e.what();
        }
        std::string text;
        for (const auto& [key, value] : seen) {
            text += Escape(key) + "\t" + Escape(value) + "\n";
        }
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t put = write(fds[1], text.data() + done, text.size() - done);
            if (put <= 0) {
                return 1;
            }
            done += static_cast<std::size_t>(put);
        }
        close(fds[1]);
        return 0;
    });
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    Observations seen;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        const std::size_t tab = line.find('\t');
        seen[Unescape(line.substr(0, tab))] = Unescape(line.substr(tab + 1));
    }
    seen["exit"] = std::to_string(status);
    // A folder the child made for itself outside the working directory.
    if (const auto found = seen.find("cleanup"); found != seen.end() && !found->second.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(found->second, ec);
    }
    return seen;
}

// Runs fn in a child process whose working directory is a small file system of its own (a tmpfs of 256 KiB
// mounted over the test's folder in a private mount namespace), and returns what it reported. Without the
// right to make one here, returns nullopt.
inline std::optional<std::string> OnSmallFileSystem(const std::function<std::string()>& fn) {
    testsupport::WorkingDirectory dir;
    const std::string path = dir.path().string();
    int fds[2];
    if (pipe(fds) != 0) {
        return std::nullopt;
    }
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        auto writeAll = [](const char* file, const std::string& text) {
            std::ofstream out(file);
            out << text;
            return static_cast<bool>(out);
        };
        if (uid != 0) {
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeAll("/proc/self/setgroups", "deny") ||
                !writeAll("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !writeAll("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
                _exit(77);
            }
        } else if (unshare(CLONE_NEWNS) != 0) {
            _exit(77);
        }
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", path.c_str(), "tmpfs", 0, "size=256k") != 0 || chdir(path.c_str()) != 0) {
            _exit(77);
        }
        std::string report;
        try {
            report = fn();
        } catch (const std::exception& e) {
            report = std::string("escaped: ") + e.what();
        }
        (void)!write(fds[1], report.data(), report.size());
        _exit(0);
    }
    close(fds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 77) {
        return std::nullopt;
    }
    return report;
}

// Fills the file system up to its last block.
inline void FillUp() {
    const int filler = open("filler", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const std::string block(4096, 'f');
    while (write(filler, block.data(), block.size()) > 0) {
    }
    close(filler);
}

// The value observed under key, or "<not observed>".
inline std::string Seen(const Observations& seen, const std::string& key) {
    const auto found = seen.find(key);
    return found == seen.end() ? "<not observed>" : found->second;
}

} // namespace faulttest

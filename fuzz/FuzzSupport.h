// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzzsupport {

// Ends the run with a message when an invariant fails; libFuzzer saves the input that did it.
[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "invariant broken at %s:%d: %s\n", file, line, what);
    std::abort();
}

#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            ::fuzzsupport::Fail(#condition, __FILE__, __LINE__);                                             \
        }                                                                                                    \
    } while (false)

// Ends the run: a step was reached that the invariants rule out.
#define FUZZ_UNREACHABLE(what) ::fuzzsupport::Fail(what, __FILE__, __LINE__)

// Makes a fresh temporary folder the working directory for the whole process, since the file layer resolves
// every name against it, and removes it at exit. Call once, from LLVMFuzzerInitialize with its arguments:
// libFuzzer opens the corpus folders and input files named on the command line only after that, so relative
// ones, and a relative -artifact_prefix, are made absolute first.
inline void EnterTemporaryWorkingDirectory(int* argc, char*** argv) {
    static std::vector<std::string> absolute;
    absolute.reserve(static_cast<std::size_t>(*argc)); // the argv entries point into it: no reallocation
    const std::string prefixFlag = "-artifact_prefix=";
    for (int i = 1; i < *argc; ++i) {
        const std::string arg = (*argv)[i];
        std::string path;
        if (arg.rfind(prefixFlag, 0) == 0 && arg.size() > prefixFlag.size() &&
            arg[prefixFlag.size()] != '/') {
            path = prefixFlag + std::filesystem::absolute(arg.substr(prefixFlag.size())).string();
        } else if (!arg.empty() && arg[0] != '-' && arg[0] != '/') {
            path = std::filesystem::absolute(arg).string();
        } else {
            continue;
        }
        absolute.push_back(path);
        (*argv)[i] = absolute.back().data();
    }

    static std::string folder;
    std::string pattern = (std::filesystem::temp_directory_path() / "korvelan-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
        std::perror("korvelan fuzz: temporary working directory");
        std::exit(1);
    }
    folder = pattern;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
        std::filesystem::remove_all(folder, ec);
    });
}

// Replaces the file's content with the bytes given (raw POSIX I/O: no library of ours is involved).
inline void WriteFile(const char* name, const void* bytes, std::size_t size) {
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    FUZZ_CHECK(fd >= 0);
    const char* p = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        FUZZ_CHECK(n > 0);
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    FUZZ_CHECK(::close(fd) == 0);
}

inline void WriteFile(const char* name, const std::string& bytes) {
    WriteFile(name, bytes.data(), bytes.size());
}

// The whole content of a file, or false when it cannot be opened.
inline bool ReadFile(const char* name, std::string& bytes) {
    bytes.clear();
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        FUZZ_CHECK(n >= 0);
        if (n == 0) {
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

inline bool Exists(const char* name) {
    struct stat st;
    return ::lstat(name, &st) == 0;
}

} // namespace fuzzsupport

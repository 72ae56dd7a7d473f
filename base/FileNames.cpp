// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/FileNames.h"

#include <dirent.h>
#include <sys/stat.h>

#include <optional>
#include <vector>

namespace base {
namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The entry of folder dir that part names: exact first, else the first case-insensitive match in name order.
std::optional<std::string> FindEntry(const std::string& dir, const std::string& part) {
    const std::string prefix = dir.empty() ? std::string() : (dir == "/" ? dir : dir + "/");
    if (Exists(prefix + part)) {
        return part;
    }
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> best;
    while (const dirent* e = readdir(d)) {
        const std::string entry = e->d_name;
        if (SameIgnoringCase(entry, part) && (!best || entry < *best)) {
            best = entry;
        }
    }
    closedir(d);
    return best;
}

} // namespace

ResolvedName ResolveFileName(const std::string& name) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : name) {
        if (c == '\\' || c == '/') {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);

    std::string dir;
    std::size_t first = 0;
    if (!name.empty() && (name[0] == '/' || name[0] == '\\')) {
        dir.assign(1, '/'); // not `dir = "/"`: GCC 12 then warns of an overlapping copy that cannot happen
        first = 1;
    }
    auto join = [](const std::string& d, const std::string& p) {
        return d.empty() ? p : (d == "/" ? d + p : d + "/" + p);
    };
    for (std::size_t i = first; i + 1 < parts.size(); ++i) {
        if (parts[i].empty() || parts[i] == ".") {
            continue;
        }
        const auto found = FindEntry(dir, parts[i]);
        if (!found) {
            return {ResolvedName::Status::FolderMissing, {}};
        }
        dir = join(dir, *found);
        struct stat st;
        if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            return {ResolvedName::Status::FolderMissing, {}};
        }
    }
    const std::string& leaf = parts.back();
    if (leaf.empty()) {
        return {ResolvedName::Status::Missing, join(dir, leaf)};
    }
    if (const auto found = FindEntry(dir, leaf)) {
        return {ResolvedName::Status::Found, join(dir, *found)};
    }
    return {ResolvedName::Status::Missing, join(dir, leaf)};
}

} // namespace base

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quiztool/SourceFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace quiztool {
namespace {

bool IsBlankLine(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

// One line of a block: its marker ('?', '=' or '-') and the text after "marker blank".
struct MarkedLine {
    char marker = 0;
    std::string text;
    bool wellFormed = false; // marker followed by a blank, or the marker alone
};

MarkedLine Split(const std::string& line) {
    MarkedLine m;
    if (line.empty()) {
        return m;
    }
    m.marker = line[0];
    if (line.size() == 1) {
        m.wellFormed = true;
    } else if (line[1] == ' ') {
        m.wellFormed = true;
        m.text = line.substr(2);
    }
    return m;
}

struct RawLine {
    int number;
    std::string text;
};

// Checks one block of lines and appends it to the tier when it is well formed.
// The kinds of warning a source may accept, as the warnings name them.
constexpr const char* AcceptableKinds[] = {"expiring", "give-away"};

// Reads a comment "# ok: KIND: why" into accepts; other comments are left alone, a faulty one is reported.
void TakeAcceptance(const std::string& file, int number, const std::string& line,
                    std::vector<Acceptance>& accepts, Diagnostics& diags) {
    std::size_t at = line.find_first_not_of(' ', 1);
    if (at == std::string::npos || line.compare(at, 3, "ok:") != 0) {
        return;
    }
    const std::string rest = line.substr(at + 3);
    const std::size_t colon = rest.find(':');
    std::string kind = rest.substr(0, colon);
    kind.erase(0, kind.find_first_not_of(' '));
    kind.erase(kind.find_last_not_of(' ') + 1);
    const std::string why = colon == std::string::npos ? "" : rest.substr(colon + 1);
    bool known = false;
    for (const char* k : AcceptableKinds) {
        known = known || kind == k;
    }
    if (!known) {
        diags.Error(file, number,
                    "\"# ok:\" accepts the warnings \"expiring\" or \"give-away\", not \"" + kind + "\"");
    } else if (IsBlankLine(why)) {
        diags.Error(file, number, "say why the warning stands: \"# ok: " + kind + ": why\"");
    } else {
        accepts.push_back({kind, number});
    }
}

void TakeBlock(const std::string& file, const std::vector<RawLine>& block, std::vector<Acceptance> accepts,
               Tier& tier, Diagnostics& diags) {
    const MarkedLine head = Split(block[0].text);
    if (head.marker != '?') {
        const bool answer = head.marker == '=' || head.marker == '-';
        diags.Error(file, block[0].number,
                    answer
                        ? "an answer with no question before it: start the question with \"? \""
                        : "a question starts with \"? \": put \"? \" before the question, or \"# \" before a "
                          "comment");
        return;
    }
    if (!head.wellFormed) {
        diags.Error(file, block[0].number, "put a blank between \"?\" and the question");
        return;
    }
    Entry e;
    e.line = block[0].number;
    e.accepted = std::move(accepts);
    e.texts[0] = head.text;
    std::vector<int> marked;
    bool ok = true;
    std::size_t k = 1;
    for (; k < block.size(); ++k) {
        const MarkedLine m = Split(block[k].text);
        if (m.marker != '=' && m.marker != '-') {
            diags.Error(
                file, block[k].number,
                "an answer starts with \"= \" (the right one) or \"- \" (a wrong one): mark this line");
            ok = false;
            continue;
        }
        if (!m.wellFormed) {
            diags.Error(file, block[k].number,
                        std::string("put a blank between \"") + m.marker + "\" and the answer");
            ok = false;
            continue;
        }
        if (k > 4) {
            diags.Error(
                file, block[k].number,
                "a fifth answer: a question has exactly four; remove one, or put an empty line before "
                "the next question");
            return;
        }
        e.texts[k] = m.text;
        if (m.marker == '=') {
            marked.push_back(static_cast<int>(k));
        }
    }
    if (block.size() < 5) {
        diags.Error(file, e.line,
                    "the question has " + std::to_string(block.size() - 1) +
                        " answer lines, it needs exactly four: add the missing ones");
        return;
    }
    if (!ok) {
        return;
    }
    if (marked.empty()) {
        diags.Error(file, e.line, "no answer is marked right: start the right one with \"= \"");
        return;
    }
    if (marked.size() > 1) {
        std::string list;
        for (std::size_t i = 0; i < marked.size(); ++i) {
            list += (i == 0 ? "" : i + 1 == marked.size() ? " and " : ", ") + std::to_string(marked[i]);
        }
        diags.Error(file, e.line + marked[1],
                    "answers " + list +
                        " are all marked right: keep \"= \" on one and start the others "
                        "with \"- \"");
        return;
    }
    e.correct = marked[0];
    tier.entries.push_back(std::move(e));
}

} // namespace

Tier ParseSource(const std::string& file, const std::string& text, Diagnostics& diags) {
    Tier tier;
    tier.file = file;
    std::size_t pos = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        pos = 3;
    }
    std::vector<RawLine> block;
    int number = 0;
    bool skipping = false;
    std::vector<Acceptance> accepts; // of the comments right above the block to come
    std::vector<Acceptance> blockAccepts;
    auto endBlock = [&] {
        if (!block.empty()) {
            TakeBlock(file, block, std::move(blockAccepts), tier, diags);
            blockAccepts.clear();
            block.clear();
        }
    };
    auto dropAccepts = [&] {
        for (const Acceptance& a : accepts) {
            diags.Warning(file, a.line,
                          "\"# ok: " + a.kind +
                              "\" stands above no question: put it right above the question it is for");
        }
        accepts.clear();
    };
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (IsBlankLine(line)) {
            endBlock();
            dropAccepts();
            skipping = false;
        } else if (skipping) {
            continue;
        } else if (line[0] == '#') {
            if (block.empty()) {
                TakeAcceptance(file, number, line, accepts, diags);
            } else {
                diags.Error(file, number,
                            "a comment inside a question: move it above the question, after an empty line");
                // The rest of the broken block would only be reported again.
                block.clear();
                skipping = true;
            }
        } else {
            if (line[0] == '?' && !block.empty()) {
                // Answers never start with "?": this is the next question, so both are still checked.
                diags.Error(file, number, "a new question starts here: put an empty line before it");
                endBlock();
            }
            if (block.empty()) {
                blockAccepts = std::move(accepts);
                accepts.clear();
            }
            block.push_back({number, line});
        }
    }
    endBlock();
    dropAccepts();
    return tier;
}

Tier ReadSource(const std::string& path, Diagnostics& diags) {
    return ParseSource(path, ReadWholeFile(path), diags);
}

std::string FormatSource(const Tier& tier) {
    std::string out;
    for (std::size_t i = 0; i < tier.entries.size(); ++i) {
        const Entry& e = tier.entries[i];
        if (i > 0) {
            out += '\n';
        }
        out += "? " + e.texts[0] + '\n';
        for (int k = 1; k <= 4; ++k) {
            out += (e.correct == k ? "= " : "- ") + e.texts[static_cast<std::size_t>(k)] + '\n';
        }
    }
    return out;
}

std::string ReadWholeFile(const std::string& path) {
    // A folder opens as a stream on Linux and fails only on reading, with the library's words; a pipe or a
    // device would wait or never end. Name the fault in an author's terms before opening.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status)) {
        throw ToolError(path + " is a folder: give the tier files (or a built question.txt)");
    }
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw ToolError(path + " is not a regular file: give the tier files (or a built question.txt)");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ToolError(path + ": cannot read it: " + std::strerror(errno));
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw ToolError(path + ": cannot read it: " + std::strerror(errno));
    }
    return bytes;
}

namespace {

std::string Folder(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// The new files of one WriteNewFiles while they are written: each under a hidden name of its own until every
// one is whole on the disk. Whatever is not taken over by then is removed when this goes.
class PendingFiles {
  public:
    ~PendingFiles() {
        for (const std::string& temp : temps_) {
            ::unlink(temp.c_str());
        }
        for (const std::string& placed : placed_) {
            ::unlink(placed.c_str());
        }
    }

    // Writes bytes to a hidden file in path's folder and flushes it to the disk.
    void Write(const std::string& path, const std::string& bytes) {
        const std::filesystem::path p(path);
        std::string temp = Folder(path) + "/." + p.filename().string() + ".XXXXXX";
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) {
            throw ToolError(path + ": cannot create it: " + std::strerror(errno));
        }
        temps_.push_back(temp);
        // As a plain new file would be made: readable by all, less what the umask takes away.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        int err = ::fchmod(fd, 0644 & ~mask) != 0 ? errno : 0;
        for (std::size_t done = 0; err == 0 && done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                err = errno;
            } else {
                done += static_cast<std::size_t>(n);
            }
        }
        if (err == 0 && ::fsync(fd) != 0) {
            err = errno;
        }
        if (::close(fd) != 0 && err == 0) {
            err = errno;
        }
        if (err != 0) {
            throw ToolError(path + ": cannot write it: " + std::strerror(err));
        }
    }

    // Gives every hidden file its name, none over an existing file; then none is removed any more.
    void Place(const std::vector<NewFile>& files) {
        for (std::size_t k = 0; k < files.size(); ++k) {
            const std::string& path = files[k].path;
            int err = 0;
            if (::renameat2(AT_FDCWD, temps_[k].c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
                err = errno;
                // A file system without the no-replace rename: a hard link refuses an existing name as well.
                if (err == EINVAL && ::link(temps_[k].c_str(), path.c_str()) == 0) {
                    ::unlink(temps_[k].c_str());
                    err = 0;
                } else if (err == EINVAL) {
                    err = errno;
                }
            }
            if (err != 0) {
                throw ToolError(path + ": cannot create it: " + std::strerror(err) +
                                (err == EEXIST ? " (remove it or extract into another folder)" : ""));
            }
            placed_.push_back(path);
            temps_[k].clear();
        }
        for (const NewFile& f : files) {
            // The names survive a power cut only once their folder is on the disk too.
            const int dir = ::open(Folder(f.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dir >= 0) {
                ::fsync(dir);
                ::close(dir);
            }
        }
        temps_.clear();
        placed_.clear();
    }

  private:
    std::vector<std::string> temps_;
    std::vector<std::string> placed_;
};

} // namespace

void WriteNewFiles(const std::vector<NewFile>& files) {
    // An existing file is named before anything is written, so that nothing is written in vain.
    for (const NewFile& f : files) {
        struct stat st;
        if (::lstat(f.path.c_str(), &st) == 0) {
            throw ToolError(f.path + ": cannot create it: " + std::strerror(EEXIST) +
                            " (remove it or extract into another folder)");
        }
    }
    PendingFiles pending;
    for (const NewFile& f : files) {
        pending.Write(f.path, f.bytes);
    }
    pending.Place(files);
}

} // namespace quiztool

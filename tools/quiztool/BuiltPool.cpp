// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quiztool/BuiltPool.h"

#include "base/GeorgianText.h"
#include "quizdata/QuestionPool.h"
#include "quizdata/TextFile.h"
#include "tools/quiztool/SourceFile.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace quiztool {
namespace {

constexpr unsigned char EndOfFileByte = 26;

// The line on which the third count of the header ends, following the loader's reading of integer fields
// (blanks 0..32 skipped across lines, fields of at most 32 bytes, lines ended by CR).
int HeaderLastLine(const std::string& bytes) {
    int line = 1;
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    for (int field = 0; field < 3; ++field) {
        while (i < n && static_cast<unsigned char>(bytes[i]) <= 32 &&
               static_cast<unsigned char>(bytes[i]) != EndOfFileByte) {
            line += bytes[i] == '\r' ? 1 : 0;
            ++i;
        }
        for (std::size_t len = 0; i < n && len < 32 && static_cast<unsigned char>(bytes[i]) > 32; ++len) {
            ++i;
        }
    }
    return line;
}

// Restores the working directory when the scratch load is over, whatever happened in it.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quiztool-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw ToolError("cannot make a scratch folder in " +
                            std::filesystem::temp_directory_path().string());
        }
        path_ = pattern;
        previous_ = std::filesystem::current_path();
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

} // namespace

void WritePool(const std::string& path, const Pool& pool) {
    quizdata::TextFile f;
    f.OpenForWriting(path);
    for (std::size_t t = 0; t < 3; ++t) {
        if (t > 0) {
            f.WriteChar(' ');
        }
        f.WriteInteger(static_cast<std::int32_t>(pool.tiers[t].entries.size()));
    }
    f.EndLine();
    for (const Tier& tier : pool.tiers) {
        for (const Entry& e : tier.entries) {
            for (const std::string& text : e.texts) {
                f.WriteText(base::Utf8ToGeorgian(text));
                f.EndLine();
            }
            f.WriteInteger(e.correct.value_or(0));
            f.EndLine();
        }
    }
    f.CloseFile();
}

Pool ReadBuiltPool(const std::string& path, Diagnostics& diags) {
    Pool pool;
    pool.built = true;
    pool.tiers.resize(3);
    for (Tier& t : pool.tiers) {
        t.file = path;
    }
    quizdata::TextFile f;
    std::array<std::int32_t, 3> counts{};
    int headerLine = 1;
    try {
        f.OpenForReading(path);
    } catch (const quizdata::FileError& e) {
        diags.Error(path, 0, std::string("cannot open it: ") + e.what());
        return pool;
    }
    try {
        for (std::int32_t& c : counts) {
            c = f.ReadInteger();
        }
    } catch (const quizdata::FileError& e) {
        diags.Error(path, 1,
                    std::string("the game stops here with \"") + e.what() +
                        "\": the first line holds the three tier counts, like \"200 200 200\"");
        return pool;
    }
    f.SkipLine();
    const std::string bytes = ReadWholeFile(path);
    if (bytes.find('\r') == std::string::npos && bytes.find('\n') != std::string::npos) {
        // The game would read the whole rest of the file as the first question.
        diags.Error(path, 0,
                    "its lines end in LF alone, the game needs CR LF: build it again with quiztool build, or "
                    "convert its line ends");
        f.CloseFile();
        return pool;
    }
    headerLine = HeaderLastLine(bytes);

    std::int64_t total = 0;
    for (std::size_t t = 0; t < 3; ++t) {
        if (counts[t] < 0) {
            diags.Error(path, headerLine,
                        "tier " + std::to_string(t + 1) + " count is " + std::to_string(counts[t]) +
                            ": a count is 0 or more");
        } else {
            total += counts[t];
        }
    }
    if (total > BankCapacity) {
        diags.Error(path, headerLine,
                    "the counts announce " + std::to_string(total) +
                        " questions; the game loads only the first " + std::to_string(BankCapacity) +
                        ": move the rest into another pool");
    }
    std::int64_t read = 0;
    for (std::size_t t = 0; t < 3; ++t) {
        for (std::int32_t i = 0; i < counts[t]; ++i) {
            if (f.AtEndOfFile()) {
                diags.Error(
                    path, static_cast<int>(headerLine + 1 + 6 * read),
                    "the file ends after " + std::to_string(read) + " of the " + std::to_string(total) +
                        " questions its counts announce: lower the counts or add the missing questions");
                f.CloseFile();
                return pool;
            }
            Entry e;
            e.line = static_cast<int>(headerLine + 1 + 6 * read);
            for (std::size_t k = 0; k < 5; ++k) {
                // Every byte of GEORGIAN-PS stands for a character, so any byte string converts.
                const std::string line = f.ReadLine();
                f.SkipLine();
                e.texts[k] = base::GeorgianToUtf8(line);
            }
            e.correctText = f.ReadLine();
            f.SkipLine();
            std::int32_t value = 0;
            if (quizdata::ParseInteger(e.correctText, value)) {
                e.correct = value;
            } else {
                diags.Error(path, e.line + 5,
                            "the correct-answer line \"" + base::GeorgianToUtf8(e.correctText) +
                                "\" is no number: write the right answer's number, 1 to 4");
            }
            pool.tiers[t].entries.push_back(std::move(e));
            ++read;
        }
    }
    if (!f.AtEndOfFile()) {
        diags.Warning(path, static_cast<int>(headerLine + 1 + 6 * read),
                      "the game reads no further than the " + std::to_string(read) +
                          " questions the counts announce: raise the counts or remove what follows");
    }
    f.CloseFile();
    return pool;
}

std::optional<std::string> LoadLikeTheGame(const std::string& path) {
    const std::filesystem::path source = std::filesystem::absolute(path);
    ScratchFolder scratch;
    std::error_code ec;
    std::filesystem::copy_file(source, scratch.path() / "question.txt", ec);
    if (ec) {
        return "cannot copy it for loading: " + ec.message();
    }
    std::filesystem::current_path(scratch.path());
    quizdata::TextFile reg;
    reg.OpenForWriting("number.txt");
    reg.WriteChar('0');
    reg.EndLine();
    reg.CloseFile();
    try {
        quizdata::QuestionPool pool;
        pool.LoadQuestionPool();
    } catch (const base::AppError& e) {
        // A conversion error quotes the file's own GEORGIAN-PS bytes.
        return base::GeorgianToUtf8(e.what());
    }
    return std::nullopt;
}

bool LooksBuilt(const std::string& path) {
    const std::string bytes = ReadWholeFile(path);
    const std::size_t i = bytes.find_first_not_of(" \t\r\n");
    if (i == std::string::npos) {
        return false;
    }
    const char c = bytes[i];
    const bool digitNext = i + 1 < bytes.size() && bytes[i + 1] >= '0' && bytes[i + 1] <= '9';
    return (c >= '0' && c <= '9') || c == '+' || c == '$' ||
           ((c == '-' || c == 'x' || c == 'X') && digitNext);
}

} // namespace quiztool

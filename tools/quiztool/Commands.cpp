// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quiztool/Commands.h"

#include "base/GeorgianText.h"
#include "quizdata/Errors.h"
#include "quizdata/WinnerCode.h"
#include "tools/quiztool/BuiltPool.h"
#include "tools/quiztool/PoolCheck.h"
#include "tools/quiztool/SourceFile.h"

#include <QString>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace quiztool {
namespace {

constexpr const char* Usage = "usage:\n"
                              "  quiztool build OUT.txt tier1.txt tier2.txt tier3.txt\n"
                              "  quiztool extract question.txt OUTDIR\n"
                              "  quiztool check [--min-per-tier N] [--strict] FILES...\n"
                              "  quiztool winner NAME [CODE]\n";

// Prints the faults file by file in line order, the order an author works through them.
int Report(const Diagnostics& diags, std::ostream& err) {
    std::vector<Diagnostic> items = diags.items();
    std::stable_sort(items.begin(), items.end(), [](const Diagnostic& a, const Diagnostic& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    for (const Diagnostic& d : items) {
        err << Format(d) << '\n';
    }
    return diags.errors();
}

int Build(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 5) {
        err << Usage;
        return 2;
    }
    Diagnostics diags;
    Pool pool;
    for (std::size_t t = 2; t < 5; ++t) {
        pool.tiers.push_back(ReadSource(args[t], diags));
        CheckStorable(pool.tiers.back(), diags);
    }
    std::int64_t total = 0;
    for (const Tier& tier : pool.tiers) {
        total += static_cast<std::int64_t>(tier.entries.size());
    }
    if (total > BankCapacity) {
        diags.Error(args[4], 0,
                    "the pool holds " + std::to_string(total) + " questions; the game loads only the first " +
                        std::to_string(BankCapacity) + ": move the rest into another pool");
    }
    if (Report(diags, err) > 0) {
        err << "quiztool: " << args[1] << " not written: " << diags.errors() << " error(s)\n";
        return 1;
    }
    if (std::filesystem::is_directory(args[1])) {
        err << "quiztool: " << args[1] << " is a folder: give the file to write, such as question.txt\n";
        return 1;
    }
    try {
        WritePool(args[1], pool);
    } catch (const quizdata::FileError& e) {
        // The text-file layer speaks the game's error texts, which do not name the file.
        err << "quiztool: " << args[1] << ": cannot write it: " << e.what() << '\n';
        return 1;
    }
    out << args[1] << ": " << pool.tiers[0].entries.size() << " " << pool.tiers[1].entries.size() << " "
        << pool.tiers[2].entries.size() << " questions written\n";
    return 0;
}

int Extract(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 3) {
        err << Usage;
        return 2;
    }
    Diagnostics diags;
    const Pool pool = ReadBuiltPool(args[1], diags);
    for (const Tier& tier : pool.tiers) {
        CheckStorable(tier, diags);
        for (const Entry& e : tier.entries) {
            // The source marks the right answer by its place; another number has no way to be written.
            if (e.correct && (*e.correct < 1 || *e.correct > 4)) {
                diags.Error(tier.file, e.line + 5,
                            "the right answer's number is " + std::to_string(*e.correct) +
                                ", it must be 1 to 4: correct it before extracting");
            }
        }
    }
    if (Report(diags, err) > 0) {
        err << "quiztool: nothing extracted: " << diags.errors() << " error(s)\n";
        return 1;
    }
    const std::filesystem::path dir = args[2];
    if (std::filesystem::exists(dir) && !std::filesystem::is_directory(dir)) {
        err << "quiztool: " << args[2] << " is not a folder: give the folder to extract into\n";
        return 1;
    }
    std::filesystem::create_directories(dir);
    for (std::size_t t = 0; t < 3; ++t) {
        const std::string path = (dir / ("tier" + std::to_string(t + 1) + ".txt")).string();
        WriteNewFile(path, FormatSource(pool.tiers[t]));
        out << path << ": " << pool.tiers[t].entries.size() << " questions\n";
    }
    return 0;
}

int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CheckOptions options;
    bool strict = false;
    std::vector<std::string> files;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--strict") {
            strict = true;
        } else if (args[i] == "--min-per-tier") {
            if (i + 1 >= args.size()) {
                err << Usage;
                return 2;
            }
            try {
                options.minPerTier = std::stoi(args[++i]);
            } catch (const std::exception&) {
                err << "quiztool: --min-per-tier wants a number, not \"" << args[i] << "\"\n";
                return 2;
            }
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.empty()) {
        err << Usage;
        return 2;
    }

    Diagnostics diags;
    std::vector<Pool> pools;
    Pool sources;
    for (const std::string& file : files) {
        if (LooksBuilt(file)) {
            pools.push_back(ReadBuiltPool(file, diags));
            if (const std::optional<std::string> failure = LoadLikeTheGame(file)) {
                diags.Error(file, 0, "the game cannot load it: \"" + *failure + "\"");
            }
        } else {
            sources.tiers.push_back(ReadSource(file, diags));
        }
    }
    if (!sources.tiers.empty()) {
        if (sources.tiers.size() != 3) {
            err << "quiztool: note: " << sources.tiers.size()
                << " source file(s) given; the tier sizes are checked against each other only for three "
                   "sources in tier order\n";
        }
        pools.push_back(std::move(sources));
    }

    const BoardFit fit;
    std::vector<std::string> summary;
    for (const Pool& pool : pools) {
        for (std::size_t t = 0; t < pool.tiers.size(); ++t) {
            CheckTier(pool.tiers[t], static_cast<int>(t + 1), fit, options, diags);
            summary.push_back(pool.tiers[t].file + ": " +
                              TierSummary(pool.tiers[t], static_cast<int>(t + 1)));
        }
        CheckAcrossTiers(pool, diags);
    }
    Report(diags, err);
    for (const std::string& line : summary) {
        out << line << '\n';
    }
    out << diags.errors() << " error(s), " << diags.warnings() << " warning(s)";
    if (diags.accepted() > 0) {
        out << ", " << diags.accepted() << " accepted by \"# ok:\"";
    }
    out << "; board fit measured in \"" << fit.ResolvedFamily() << "\", " << fit.QuestionLineSpacing()
        << " px per question line\n";
    return diags.errors() > 0 || (strict && diags.warnings() > 0) ? 1 : 0;
}

// The author's side of the win window: the code it shows for a name, and whether a winner's code matches.
int Winner(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2 && args.size() != 3) {
        err << Usage;
        return 2;
    }
    const std::string& name = args[1];
    if (name.empty()) {
        err << "quiztool: the name is empty: the win window makes no code for an empty name\n";
        return 2;
    }
    if (QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toStdString() != name) {
        err << "quiztool: the name is not UTF-8: type it in a UTF-8 terminal\n";
        return 2;
    }
    if (!base::FitsGeorgian(name)) {
        // The win window turns such a character into "?" as well, so the code below is still the one shown.
        err << "quiztool: note: \"" << name
            << "\" holds characters with no GEORGIAN-PS byte; the win window turns each into \"?\" (63) "
               "too\n";
    }
    const std::string code = quizdata::WinnerCode(base::Utf8ToGeorgian(name));
    if (args.size() == 2) {
        out << code << '\n';
        return 0;
    }
    const std::string& claimed = args[2];
    if (claimed.empty() || claimed.find_first_not_of("0123456789") != std::string::npos) {
        err << "quiztool: \"" << claimed << "\" is no code: a winner's code is digits only\n";
        return 2;
    }
    if (claimed == code) {
        out << "the code matches \"" << name << "\"\n";
        return 0;
    }
    out << "the code does not match \"" << name << "\": its code is " << code << '\n';
    return 1;
}

} // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (!args.empty() && args[0] == "build") {
            return Build(args, out, err);
        }
        if (!args.empty() && args[0] == "extract") {
            return Extract(args, out, err);
        }
        if (!args.empty() && args[0] == "check") {
            return Check(args, out, err);
        }
        if (!args.empty() && args[0] == "winner") {
            return Winner(args, out, err);
        }
        err << Usage;
        return 2;
    } catch (const std::filesystem::filesystem_error& e) {
        err << "quiztool: " << e.path1().string() << ": " << e.code().message() << '\n';
        return 1;
    } catch (const std::exception& e) {
        // The tool's own failures (a file it cannot read or write) end the command with their message.
        err << "quiztool: " << e.what() << '\n';
        return 1;
    }
}

} // namespace quiztool

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quiztool/Commands.h"

#include "base/GeorgianText.h"
#include "quizdata/Errors.h"
#include "quizdata/WinnerCode.h"
#include "tools/quiztool/BuiltPool.h"
#include "tools/quiztool/PoolCheck.h"
#include "tools/quiztool/SourceFile.h"
#include "tools/quiztool/Utf8.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>

namespace quiztool {
namespace {

constexpr const char* Usage = "usage:\n"
                              "  quiztool build OUT.txt tier1.txt tier2.txt tier3.txt\n"
                              "  quiztool extract question.txt OUTDIR\n"
                              "  quiztool check [--min-per-tier N] [--strict] FILES...\n"
                              "  quiztool winner NAME [CODE]\n"
                              "Try \"quiztool --help\" for more information.\n";

constexpr const char* Help =
    "Usage: quiztool COMMAND ARGUMENTS...\n"
    "Builds, extracts and checks the question pool of Korvelan 20.000, and checks winners' codes.\n"
    "\n"
    "Commands:\n"
    "  build OUT.txt TIER1.txt TIER2.txt TIER3.txt\n"
    "        check the three tier sources as \"check\" does (the fit on the board where the game's font\n"
    "        is installed) and, when it finds no error, write the game's question pool OUT.txt\n"
    "        (GEORGIAN-PS, CR LF) whole; warnings are printed, they do not stop it\n"
    "  extract QUESTION.txt OUTDIR\n"
    "        turn a built pool back into the sources OUTDIR/tier1.txt .. tier3.txt (new files only)\n"
    "  check [--min-per-tier N] [--strict] FILE...\n"
    "        check tier sources (three in tier order) or built pools; each fault is printed as\n"
    "        FILE:LINE: MESSAGE, a warning a source accepts with \"# ok: KIND: why\" above the question\n"
    "  winner NAME [CODE]\n"
    "        print the win window's code for NAME, or say whether CODE is that code\n"
    "\n"
    "Options:\n"
    "  --min-per-tier N  with check: warn about a tier of fewer than N questions (a whole number)\n"
    "  --strict          with check: fail on warnings too\n"
    "  --help            print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "Exit status: 0 on success; 1 when a file has a fault (or, with --strict, a warning), a file cannot\n"
    "be read or written, or a winner's code does not match; 2 on wrong usage.\n";

constexpr const char* Homepage = KORVELAN_HOMEPAGE;

int Misuse(std::ostream& err, const std::string& why = "") {
    if (!why.empty()) {
        err << "quiztool: " << why << '\n';
    }
    err << Usage;
    return 2;
}

// A count on the command line: digits only, so that "12abc" or "-3" is refused rather than read in part.
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const std::from_chars_result read = std::from_chars(text.data(), end, value);
    if (read.ec != std::errc() || read.ptr != end) {
        return std::nullopt;
    }
    return value;
}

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
        return Misuse(err);
    }
    Diagnostics diags;
    Pool pool;
    for (std::size_t t = 2; t < 5; ++t) {
        pool.tiers.push_back(ReadSource(args[t], diags));
    }
    // What check rejects the game could not play: an empty tier fails every new game. The fit, though, is
    // only as good as the font it is measured in: a package build without the Georgian fonts would measure in
    // another one, and refuse a pool that fits the board the player sees.
    const BoardFit fit;
    CheckOptions options;
    options.measureFit = fit.MeasuresInTheGamesFont();
    if (!options.measureFit) {
        err << "quiztool: note: the fit on the board is not measured: the game's font \""
            << fit.TheGamesFont() << "\" is not installed (\"" << fit.ResolvedFamily()
            << "\" would stand in for it); quiztool check measures it all the same\n";
    }
    CheckPool(pool, fit, options, diags);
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
        << pool.tiers[2].entries.size() << " questions written";
    if (diags.warnings() > 0) {
        out << ", " << diags.warnings() << " warning(s)";
    }
    out << '\n';
    return 0;
}

int Extract(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 3) {
        return Misuse(err);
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
    std::vector<NewFile> files;
    for (std::size_t t = 0; t < 3; ++t) {
        files.push_back(
            {(dir / ("tier" + std::to_string(t + 1) + ".txt")).string(), FormatSource(pool.tiers[t])});
    }
    const bool madeFolder = std::filesystem::create_directories(dir);
    try {
        WriteNewFiles(files);
    } catch (const ToolError&) {
        if (madeFolder) {
            std::error_code ec;
            std::filesystem::remove(dir, ec); // only while empty: what was there stays
        }
        throw;
    }
    for (std::size_t t = 0; t < 3; ++t) {
        out << files[t].path << ": " << pool.tiers[t].entries.size() << " questions\n";
    }
    return 0;
}

int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CheckOptions options;
    bool strict = false;
    bool optionsEnd = false;
    std::vector<std::string> files;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
        } else if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "--strict") {
            strict = true;
        } else if (arg == "--min-per-tier") {
            if (i + 1 >= args.size()) {
                return Misuse(err, "--min-per-tier wants a number");
            }
            const std::optional<int> n = WholeNumber(args[++i]);
            if (!n) {
                return Misuse(err, "--min-per-tier wants a whole number, not \"" + args[i] + "\"");
            }
            options.minPerTier = *n;
        } else {
            return Misuse(err, "unknown option \"" + arg + "\"");
        }
    }
    if (files.empty()) {
        return Misuse(err);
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
        CheckPool(pool, fit, options, diags);
        for (std::size_t t = 0; t < pool.tiers.size(); ++t) {
            summary.push_back(pool.tiers[t].file + ": " +
                              TierSummary(pool.tiers[t], static_cast<int>(t + 1)));
        }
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
        return Misuse(err);
    }
    const std::string& name = args[1];
    if (name.empty()) {
        err << "quiztool: the name is empty: the win window makes no code for an empty name\n";
        return 2;
    }
    if (!IsUtf8(name)) {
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
        // As GNU programs do, --help and --version answer wherever they stand, before anything else is read.
        for (const std::string& arg : args) {
            if (arg == "--") {
                break;
            }
            if (arg == "--help") {
                out << Help;
                if (std::string_view(Homepage).size() > 0) {
                    out << "\nReport bugs at the home page of Korvelan 20.000: <" << Homepage << ">\n";
                }
                return 0;
            }
            if (arg == "--version") {
                out << "quiztool (Korvelan 20.000) " << KORVELAN_VERSION << "\n"
                    << "Copyright (C) 2026 The Korvelan 20.000 authors\n"
                    << "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                    << "This is free software: you are free to change and redistribute it.\n"
                    << "There is NO WARRANTY, to the extent permitted by law.\n";
                return 0;
            }
        }
        const std::string command = args.empty() ? "" : args[0];
        if (command == "build") {
            return Build(args, out, err);
        }
        if (command == "extract") {
            return Extract(args, out, err);
        }
        if (command == "check") {
            return Check(args, out, err);
        }
        if (command == "winner") {
            return Winner(args, out, err);
        }
        return Misuse(err, command.empty() ? "" : "unknown command \"" + command + "\"");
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

// SPDX-License-Identifier: GPL-3.0-or-later
// The text-file reads on any file: the input's first byte says how many operation bytes follow, each choosing
// ReadInteger, ReadLine, SkipLine, AtEndOfFile or a reopen; the remaining bytes are the file. Every result is
// checked against a model of the line and field rules that works on the whole file in memory.
#include "FuzzSupport.h"
#include "ReferenceInteger.h"

#include "quizdata/Errors.h"
#include "quizdata/TextFile.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::EnterTemporaryWorkingDirectory(argc, argv);
    return 0;
}

namespace {

constexpr char FileName[] = "data.txt";

// What the reader may see: the file up to its first byte 26, and a position in it.
struct Model {
    std::string readable;
    std::size_t pos = 0;

    bool AtEnd() const { return pos == readable.size(); }
    unsigned char At(std::size_t i) const { return static_cast<unsigned char>(readable[i]); }

    std::size_t NextCr() const {
        const std::size_t cr = readable.find('\r', pos);
        return cr == std::string::npos ? readable.size() : cr;
    }
    std::string Line() {
        const std::size_t end = NextCr();
        std::string line = readable.substr(pos, end - pos);
        pos = end;
        return line;
    }
    void Skip() {
        pos = NextCr();
        if (!AtEnd()) {
            ++pos; // the CR
            if (!AtEnd() && readable[pos] == '\n') {
                ++pos;
            }
        }
    }
    // The field ReadInteger collects: nullopt at the end of the file, else the text (possibly malformed).
    std::optional<std::string> Field() {
        while (!AtEnd() && At(pos) <= 32) {
            ++pos;
        }
        if (AtEnd()) {
            return std::nullopt;
        }
        const std::size_t start = pos;
        while (!AtEnd() && At(pos) > 32 && pos - start < 32) {
            ++pos;
        }
        return readable.substr(start, pos - start);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t opCount = std::min<std::size_t>(data[0], size - 1);
    const std::uint8_t* ops = data + 1;
    const char* file = reinterpret_cast<const char*>(ops + opCount);
    const std::size_t fileSize = size - 1 - opCount;
    fuzzsupport::WriteFile(FileName, file, fileSize);

    Model model;
    model.readable.assign(file, fileSize);
    model.readable = model.readable.substr(0, model.readable.find('\x1a'));

    quizdata::TextFile f;
    f.OpenForReading(FileName);
    FUZZ_CHECK(f.mode() == quizdata::TextFile::Mode::Reading);
    for (std::size_t i = 0; i < opCount; ++i) {
        switch (ops[i] % 5) {
        case 0: {
            const std::optional<std::string> field = model.Field();
            const std::optional<std::int32_t> expected =
                field ? fuzzsupport::ReferenceInteger(*field) : std::optional<std::int32_t>(0);
            try {
                const std::int32_t value = f.ReadInteger();
                FUZZ_CHECK(expected.has_value());
                FUZZ_CHECK(value == *expected);
            } catch (const quizdata::FileError& e) {
                FUZZ_CHECK(!expected.has_value());
                FUZZ_CHECK(e.Code == quizdata::filecode::InvalidNumericInput);
                // A failed read releases the handle at once; later reads are refused as on a closed one.
                FUZZ_CHECK(f.mode() == quizdata::TextFile::Mode::Closed);
                try {
                    f.ReadLine();
                    FUZZ_UNREACHABLE("a read on a released handle succeeded");
                } catch (const quizdata::FileError& again) {
                    FUZZ_CHECK(again.Code == quizdata::filecode::NotOpenForReading);
                }
                return 0;
            }
            break;
        }
        case 1: {
            const std::string line = f.ReadLine();
            FUZZ_CHECK(line.find('\r') == std::string::npos);
            FUZZ_CHECK(line.find('\x1a') == std::string::npos);
            FUZZ_CHECK(line == model.Line());
            break;
        }
        case 2:
            f.SkipLine();
            model.Skip();
            break;
        case 3:
            FUZZ_CHECK(f.AtEndOfFile() == model.AtEnd());
            break;
        case 4:
            // Reopening an open handle closes it first and starts again at the first byte.
            f.OpenForReading(FileName);
            model.pos = 0;
            break;
        }
        FUZZ_CHECK(f.mode() == quizdata::TextFile::Mode::Reading);
    }
    // Whatever the reads did, the rest of the file is still there, and nothing past a byte 26.
    std::string rest;
    while (!f.AtEndOfFile()) {
        rest += f.ReadLine();
        if (!f.AtEndOfFile()) {
            rest += '\r';
            f.SkipLine();
        }
    }
    std::string expectedRest = model.readable.substr(model.pos);
    // SkipLine drops the LF of a CR LF pair; take the same pairs out of the model's view.
    std::string joined;
    for (std::size_t i = 0; i < expectedRest.size(); ++i) {
        joined += expectedRest[i];
        if (expectedRest[i] == '\r' && i + 1 < expectedRest.size() && expectedRest[i + 1] == '\n') {
            ++i;
        }
    }
    FUZZ_CHECK(rest == joined);
    f.CloseFile();
    FUZZ_CHECK(f.mode() == quizdata::TextFile::Mode::Closed);
    return 0;
}

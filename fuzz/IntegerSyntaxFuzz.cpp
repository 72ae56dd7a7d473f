// SPDX-License-Identifier: GPL-3.0-or-later
// TextToInteger and ReadInteger against an independent reading of the integer syntax: both must accept
// exactly the texts the reference accepts, with the same value, and refuse the rest with the error their
// contract names.
#include "FuzzSupport.h"
#include "ReferenceInteger.h"

#include "quizdata/Errors.h"
#include "quizdata/TextFile.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::EnterTemporaryWorkingDirectory(argc, argv);
    return 0;
}

namespace {

bool IsBlank(unsigned char c) {
    return c <= 32;
}

// A field that ReadInteger sees whole: 1..32 non-blank bytes with no byte 26, which would end the file there.
bool IsWholeField(const std::string& text) {
    if (text.empty() || text.size() > 32) {
        return false;
    }
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (IsBlank(c) || c == 26) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 256) {
        return -1; // longer texts add nothing a 256-byte one cannot show
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = fuzzsupport::ReferenceInteger(text);

    std::int32_t parsed = 0x5A5A5A5A;
    const bool accepted = quizdata::ParseInteger(text, parsed);
    FUZZ_CHECK(accepted == expected.has_value());
    if (accepted) {
        FUZZ_CHECK(parsed == *expected);
    }

    try {
        const std::int32_t value = quizdata::TextToInteger(text);
        FUZZ_CHECK(expected.has_value());
        FUZZ_CHECK(value == *expected);
    } catch (const quizdata::ConversionError& e) {
        FUZZ_CHECK(!expected.has_value());
        // The message names the whole text unchanged, zero bytes included.
        const std::string message(e.what());
        const std::string wanted = "'" + text + "' is not a valid integer value";
        FUZZ_CHECK(std::strlen(e.what()) == std::strlen(wanted.c_str()));
        FUZZ_CHECK(message == wanted.substr(0, message.size()));
    }

    // ReadInteger shares the syntax: a whole field in a file, between blanks, reads as the text converts.
    if (IsWholeField(text)) {
        fuzzsupport::WriteFile("field.txt", " \r\n\t" + text + "\r\n");
        quizdata::TextFile f;
        f.OpenForReading("field.txt");
        try {
            const std::int32_t value = f.ReadInteger();
            FUZZ_CHECK(expected.has_value());
            FUZZ_CHECK(value == *expected);
            FUZZ_CHECK(f.ReadInteger() == 0); // only blanks follow
            f.CloseFile();
        } catch (const quizdata::FileError& e) {
            FUZZ_CHECK(!expected.has_value());
            FUZZ_CHECK(e.Code == quizdata::filecode::InvalidNumericInput);
        }
    }
    return 0;
}

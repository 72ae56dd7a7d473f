// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quiztool/Utf8.h"

#include <cstdio>

namespace quiztool {

Utf8Char DecodeUtf8At(const std::string& s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
        return {lead, 1, Utf8Fault::None};
    }
    const std::size_t length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0) {
        return {0, 1, Utf8Fault::Malformed};
    }
    auto code = static_cast<char32_t>(lead & (0x7F >> length));
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
            // The character ends short; what follows is read afresh.
            return {0, k, Utf8Fault::Malformed};
        }
        code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length]) {
        return {code, length, Utf8Fault::Overlong};
    }
    if (code >= 0xD800 && code <= 0xDFFF) {
        return {code, length, Utf8Fault::Surrogate};
    }
    if (code > 0x10FFFF) {
        return {code, length, Utf8Fault::TooLarge};
    }
    return {code, length, Utf8Fault::None};
}

std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const Utf8Char c = DecodeUtf8At(s, i);
        out += c.fault == Utf8Fault::None ? c.code : U'\uFFFD';
        i += c.length;
    }
    return out;
}

std::string EncodeUtf8(const std::u32string& s) {
    std::string out;
    for (const char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool IsUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const Utf8Char c = DecodeUtf8At(s, i);
        if (c.fault != Utf8Fault::None) {
            return false;
        }
        i += c.length;
    }
    return true;
}

std::string CodePointName(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

std::string DescribeUtf8Fault(const std::string& s, std::size_t i, const Utf8Char& c) {
    std::string bytes;
    for (std::size_t k = 0; k < c.length && i + k < s.size(); ++k) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(static_cast<unsigned char>(s[i + k])));
        // Appended piece by piece: GCC 12 at -O3 wrongly reports -Wrestrict for a literal plus a string.
        if (k > 0) {
            bytes += ' ';
        }
        bytes += buf;
    }
    const std::string where = " (byte" + std::string(c.length > 1 ? "s " : " ") + bytes + ")";
    switch (c.fault) {
    case Utf8Fault::Overlong:
        return "an overlong form of " + CodePointName(c.code) + where;
    case Utf8Fault::Surrogate:
        return "the surrogate " + CodePointName(c.code) + where + ", which UTF-8 never holds";
    case Utf8Fault::TooLarge:
        return "a code point beyond U+10FFFF" + where;
    case Utf8Fault::Malformed:
    case Utf8Fault::None:
        break;
    }
    return "a malformed sequence" + where;
}

} // namespace quiztool

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace fuzzsupport {

// A second reading of the integer syntax, written apart from the file layer's parser so that the two can be
// compared: it classifies the text by its shape first and leaves the arithmetic to the C library (strtoll and
// strtoull), where the parser under test scans once and accumulates by hand. nullopt: malformed.
inline std::optional<std::int32_t> ReferenceInteger(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return std::nullopt; // empty or only spaces
    }
    std::string_view rest = text.substr(start);
    auto allOf = [](std::string_view s, std::string_view alphabet) {
        // string_view::find takes no terminator into account, so a zero byte is refused like any other.
        return !s.empty() && s.find_first_not_of(alphabet) == std::string_view::npos;
    };
    auto dropLeadingZeros = [](std::string_view s) {
        const std::size_t first = s.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view("0") : s.substr(first);
    };

    std::string_view hexDigits;
    bool hex = false;
    if (rest.substr(0, 2) == "0x" || rest.substr(0, 2) == "0X") {
        hex = true;
        hexDigits = rest.substr(2);
    } else if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X') {
        hex = true;
        hexDigits = rest.substr(1);
    }
    if (hex) {
        if (!allOf(hexDigits, "0123456789abcdefABCDEF")) {
            return std::nullopt;
        }
        const std::string_view significant = dropLeadingZeros(hexDigits);
        if (significant.size() > 8) {
            return std::nullopt;
        }
        const std::string digits(significant);
        const unsigned long long raw = std::strtoull(digits.c_str(), nullptr, 16);
        // Eight digits 80000000..FFFFFFFF stand for the negative numbers of two's complement.
        const long long value =
            raw >= 0x80000000ULL ? static_cast<long long>(raw) - 0x100000000LL : static_cast<long long>(raw);
        return static_cast<std::int32_t>(value);
    }

    std::string_view digits = rest;
    bool negative = false;
    if (digits[0] == '+' || digits[0] == '-') {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (!allOf(digits, "0123456789")) {
        return std::nullopt;
    }
    const std::string_view significant = dropLeadingZeros(digits);
    if (significant.size() > 10) {
        return std::nullopt; // more than ten digits is beyond 32 bits whatever they are
    }
    const std::string signedDigits = (negative ? "-" : "") + std::string(significant);
    errno = 0;
    const long long value = std::strtoll(signedDigits.c_str(), nullptr, 10);
    if (errno != 0 || value < -2147483648LL || value > 2147483647LL) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace fuzzsupport

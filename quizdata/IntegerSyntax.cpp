// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizdata/IntegerSyntax.h"

#include "quizdata/Errors.h"

namespace quizdata {
namespace {

bool IsHexDigit(char c, std::uint32_t& digit) {
    if (c >= '0' && c <= '9') {
        digit = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
        return false;
    }
    return true;
}

} // namespace

bool ParseInteger(const std::string& text, std::int32_t& value) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ') {
        ++i;
    }
    if (i == n) {
        return false;
    }
    bool hex = false;
    if (text[i] == '$' || text[i] == 'x' || text[i] == 'X') {
        hex = true;
        i += 1;
    } else if (text[i] == '0' && i + 1 < n && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (hex) {
        if (i == n) {
            return false;
        }
        std::uint32_t result = 0;
        int significant = 0;
        for (; i < n; ++i) {
            std::uint32_t digit;
            if (!IsHexDigit(text[i], digit)) {
                return false;
            }
            if (significant > 0 || digit != 0) {
                if (++significant > 8) {
                    return false;
                }
                result = (result << 4) | digit;
            }
        }
        value = static_cast<std::int32_t>(result); // 80000000..FFFFFFFF wrap to the negative numbers
        return true;
    }
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    if (i == n) {
        return false;
    }
    std::int64_t magnitude = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return false;
        }
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > 2147483648LL) {
            return false;
        }
    }
    if (!negative && magnitude > 2147483647LL) {
        return false;
    }
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

std::int32_t TextToInteger(const std::string& text) {
    std::int32_t value = 0;
    if (!ParseInteger(text, value)) {
        throw ConversionError(text);
    }
    return value;
}

} // namespace quizdata

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace quiztool {

// Why the bytes at a place are no UTF-8 character. Overlong forms, surrogates and code points beyond U+10FFFF
// are refused like any other malformed bytes: the game's conversion would turn them into something else, or
// into nothing.
enum class Utf8Fault {
    None,
    Malformed, // a stray continuation byte, a byte that never starts a character, a character cut short
    Overlong,  // a character in more bytes than it needs (C0 AF for "/")
    Surrogate, // U+D800..U+DFFF, which only UTF-16 uses
    TooLarge,  // beyond U+10FFFF
};

// One character decoded from UTF-8: its code point and its length in bytes, or the fault and the bytes that
// make it up (at least one), so that a reader can step past it.
struct Utf8Char {
    char32_t code = 0;
    std::size_t length = 1;
    Utf8Fault fault = Utf8Fault::None;
};

// Decodes the character that starts at byte i of s (i < s.size()).
Utf8Char DecodeUtf8At(const std::string& s, std::size_t i);

// The whole text as code points; each faulty sequence becomes U+FFFD (for rules that look at words, whose
// callers leave the report of the fault to the rule on storable texts).
std::u32string DecodeUtf8(const std::string& s);

std::string EncodeUtf8(const std::u32string& s);

// True when the whole text is valid UTF-8.
bool IsUtf8(const std::string& s);

// "U+0041".
std::string CodePointName(char32_t c);

// The fault in an author's words, with the bytes it is made of: "an overlong form of U+002F (bytes C0 AF)".
std::string DescribeUtf8Fault(const std::string& s, std::size_t i, const Utf8Char& c);

} // namespace quiztool

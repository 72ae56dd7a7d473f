// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/GeorgianText.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace base {
namespace {

// Converts with iconv, replacing each unconvertible or malformed input character by "?". Returns the number
// of replacements through `replaced`.
std::string Convert(const char* to, const char* from, const std::string& input, bool utf8Input,
                    int& replaced) {
    replaced = 0;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    std::string out;
    out.reserve(input.size() * (utf8Input ? 1 : 3));
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char chunk[256];
    while (inLeft > 0) {
        char* dst = chunk;
        std::size_t dstLeft = sizeof chunk;
        const std::size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(chunk, static_cast<std::size_t>(dst - chunk));
        if (r != static_cast<std::size_t>(-1)) {
            continue;
        }
        if (errno == E2BIG) {
            continue;
        }
        // EILSEQ or EINVAL: skip one input character and put "?" in its place.
        std::size_t skip = 1;
        if (utf8Input) {
            const auto lead = static_cast<unsigned char>(*in);
            skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            for (std::size_t k = 1; k < skip; ++k) {
                if (k >= inLeft || (static_cast<unsigned char>(in[k]) & 0xC0) != 0x80) {
                    skip = k;
                    break;
                }
            }
            if (skip > inLeft) {
                skip = inLeft;
            }
        }
        in += skip;
        inLeft -= skip;
        out += '?';
        ++replaced;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

} // namespace

std::string GeorgianToUtf8(const std::string& georgianPs) {
    int replaced = 0;
    return Convert("UTF-8", "GEORGIAN-PS", georgianPs, false, replaced);
}

std::string Utf8ToGeorgian(const std::string& utf8) {
    int replaced = 0;
    return Convert("GEORGIAN-PS", "UTF-8", utf8, true, replaced);
}

bool FitsGeorgian(const std::string& utf8) {
    int replaced = 0;
    Convert("GEORGIAN-PS", "UTF-8", utf8, true, replaced);
    return replaced == 0;
}

} // namespace base

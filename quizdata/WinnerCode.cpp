// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizdata/WinnerCode.h"

namespace quizdata {

std::string WinnerCode(const std::string& georgianPs) {
    std::string code;
    for (const char byte : georgianPs) {
        code += std::to_string(static_cast<unsigned char>(byte));
    }
    return code;
}

} // namespace quizdata

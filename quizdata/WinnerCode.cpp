#include "quizdata/WinnerCode.h"

namespace quizdata {

std::string WinnerCode(const std::string& georgianPs) {
    std::string code;
    for (const unsigned char byte : georgianPs) {
        code += std::to_string(byte);
    }
    return code;
}

} // namespace quizdata

#include "quizdata/Errors.h"

namespace quizdata {

FileError::FileError(std::int32_t code) : AppError(MessageFor(code)), Code(code) {}

std::string FileError::MessageFor(std::int32_t code) {
    switch (code) {
    case 2:
        return "File not found";
    case 3:
        return "Invalid filename";
    case 4:
        return "Too many open files";
    case 5:
        return "File access denied";
    case 100:
        return "Read beyond end of file";
    case 101:
        return "Disk full";
    case 106:
        return "Invalid numeric input";
    default:
        return "I/O error " + std::to_string(code);
    }
}

ConversionError::ConversionError(const std::string& text)
    : AppError("'" + text + "' is not a valid integer value") {}

} // namespace quizdata

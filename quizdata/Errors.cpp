// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizdata/Errors.h"

#include <cerrno>

namespace quizdata {

FileError::FileError(std::int32_t code) : AppError(MessageFor(code)), Code(code) {}

FileError::FileError(std::int32_t code, const std::string& message) : AppError(message), Code(code) {}

FileError FileError::FromSystem(int err) {
    switch (err) {
    case ENOENT:
        return FileError(filecode::FileNotFound);
    case ENOTDIR:
    case ENAMETOOLONG:
        return FileError(filecode::InvalidFilename);
    case EMFILE:
    case ENFILE:
        return FileError(filecode::TooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENXIO: // a pipe with no reader or a socket, opened for writing
        return FileError(filecode::AccessDenied);
    case ENOSPC:
    case EDQUOT:
        return FileError(filecode::DiskFull);
    default:
        return FileError(err, "I/O error " + std::to_string(err));
    }
}

std::string FileError::MessageFor(std::int32_t code) {
    switch (code) {
    case filecode::FileNotFound:
        return "File not found";
    case filecode::InvalidFilename:
        return "Invalid filename";
    case filecode::TooManyOpenFiles:
        return "Too many open files";
    case filecode::AccessDenied:
        return "File access denied";
    case filecode::ReadBeyondEnd:
        return "Read beyond end of file";
    case filecode::DiskFull:
        return "Disk full";
    case filecode::InvalidNumericInput:
        return "Invalid numeric input";
    default:
        return "I/O error " + std::to_string(code);
    }
}

ConversionError::ConversionError(const std::string& text)
    : AppError("'" + text + "' is not a valid integer value") {}

} // namespace quizdata

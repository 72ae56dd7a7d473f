#include "quizdata/TextFile.h"

#include "platform/FileNames.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quizdata {
namespace {

constexpr int EndOfFileByte = 26;
constexpr std::size_t MaxIntegerField = 32;

std::int32_t CodeForErrno(int err) {
    switch (err) {
    case ENOENT:
        return 2;
    case ENOTDIR:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return 5;
    case ENOSPC:
    case EDQUOT:
        return 101;
    default:
        return err;
    }
}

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

TextFile::~TextFile() {
    Release();
}

void TextFile::Release() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    mode_ = Mode::Closed;
    pos_ = len_ = 0;
    atEnd_ = false;
}

void TextFile::Fail(int err) {
    Release();
    throw FileError(CodeForErrno(err));
}

void TextFile::RequireReading() {
    if (mode_ != Mode::Reading) {
        throw FileError(104);
    }
}

void TextFile::Fill() {
    pos_ = 0;
    len_ = 0;
    for (;;) {
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got > 0) {
            len_ = static_cast<std::size_t>(got);
            return;
        }
        if (got == 0) {
            atEnd_ = true;
            return;
        }
        if (errno != EINTR) {
            Fail(errno);
        }
    }
}

int TextFile::Peek() {
    if (atEnd_) {
        return -1;
    }
    if (pos_ == len_) {
        Fill();
        if (atEnd_) {
            return -1;
        }
    }
    const int c = static_cast<unsigned char>(buffer_[pos_]);
    if (c == EndOfFileByte) {
        atEnd_ = true; // nothing after a byte 26 is ever read
        return -1;
    }
    return c;
}

void TextFile::Flush() {
    std::size_t done = 0;
    while (done < len_) {
        const ssize_t put = ::write(fd_, buffer_.data() + done, len_ - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put == 0) {
            Fail(ENOSPC);
        } else if (errno != EINTR) {
            Fail(errno);
        }
    }
    len_ = 0;
}

void TextFile::Put(const char* bytes, std::size_t n) {
    if (mode_ != Mode::Writing) {
        throw FileError(105);
    }
    while (n > 0) {
        const std::size_t room = buffer_.size() - len_;
        const std::size_t take = n < room ? n : room;
        std::memcpy(buffer_.data() + len_, bytes, take);
        len_ += take;
        bytes += take;
        n -= take;
        if (len_ == buffer_.size()) {
            Flush();
        }
    }
}

void TextFile::Open(const std::string& name, Mode mode) {
    if (mode_ != Mode::Closed) {
        CloseFile(*this);
    }
    name_ = name;
    const platform::ResolvedName resolved = platform::ResolveFileName(name);
    if (resolved.status == platform::ResolvedName::Status::FolderMissing) {
        throw FileError(3);
    }
    if (mode == Mode::Reading && resolved.status == platform::ResolvedName::Status::Missing) {
        throw FileError(2);
    }
    // Writing goes into the existing entry of any letter case, else creates the name given.
    // Not blocking while opening: a pipe in the file's place would otherwise wait for a writer for ever.
    const int flags = mode == Mode::Reading ? O_RDONLY | O_NONBLOCK : O_WRONLY | O_CREAT | O_TRUNC;
    const int fd = ::open(resolved.path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) {
        Fail(errno);
    }
    fd_ = fd;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        Fail(errno);
    }
    if (S_ISDIR(st.st_mode)) {
        Fail(EISDIR); // a folder where the file should be
    }
    if (mode == Mode::Reading && !S_ISREG(st.st_mode)) {
        Fail(EACCES); // a device or pipe never ends: reading it would never finish
    }
    if (mode == Mode::Reading && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        Fail(errno);
    }
    mode_ = mode;
    pos_ = len_ = 0;
    atEnd_ = false;
}

void OpenForReading(TextFile& f, const std::string& name) {
    f.Open(name, TextFile::Mode::Reading);
}

void OpenForWriting(TextFile& f, const std::string& name) {
    f.Open(name, TextFile::Mode::Writing);
}

std::int32_t ReadInteger(TextFile& f) {
    f.RequireReading();
    int c = f.Peek();
    while (c >= 0 && c <= 32) {
        f.Advance();
        c = f.Peek();
    }
    if (c < 0) {
        return 0;
    }
    std::string field;
    while (c > 32 && field.size() < MaxIntegerField) {
        field += static_cast<char>(c);
        f.Advance();
        c = f.Peek();
    }
    std::int32_t value = 0;
    if (!ParseInteger(field, value)) {
        f.Release();
        throw FileError(106);
    }
    return value;
}

std::string ReadLine(TextFile& f) {
    f.RequireReading();
    std::string line;
    for (;;) {
        int c = f.Peek();
        if (c < 0) {
            return line;
        }
        // Copy the buffered run up to the next CR or byte 26 in one step; a long line is joined from pieces.
        const char* start = f.buffer_.data() + f.pos_;
        const char* end = f.buffer_.data() + f.len_;
        const char* stop = start;
        while (stop < end && *stop != '\r' && *stop != static_cast<char>(EndOfFileByte)) {
            ++stop;
        }
        line.append(start, stop);
        f.pos_ += static_cast<std::size_t>(stop - start);
        if (stop < end && *stop == '\r') {
            return line;
        }
    }
}

void SkipLine(TextFile& f) {
    f.RequireReading();
    for (;;) {
        const int c = f.Peek();
        if (c < 0) {
            return;
        }
        f.Advance();
        if (c == '\r') {
            if (f.Peek() == '\n') {
                f.Advance();
            }
            return;
        }
    }
}

bool AtEndOfFile(TextFile& f) {
    f.RequireReading();
    return f.Peek() < 0;
}

void WriteInteger(TextFile& f, std::int32_t value) {
    WriteText(f, std::to_string(value));
}

void WriteText(TextFile& f, const std::string& text) {
    f.Put(text.data(), text.size());
}

void WriteChar(TextFile& f, char c) {
    f.Put(&c, 1);
}

void EndLine(TextFile& f) {
    WriteText(f, "\r\n");
}

void CloseFile(TextFile& f) {
    if (f.mode_ == TextFile::Mode::Closed) {
        throw FileError(103);
    }
    if (f.mode_ == TextFile::Mode::Writing) {
        f.Flush();
    }
    const int r = ::close(f.fd_);
    const int err = errno;
    f.fd_ = -1;
    f.Release();
    if (r != 0) {
        throw FileError(CodeForErrno(err));
    }
}

} // namespace quizdata

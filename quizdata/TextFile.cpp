// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizdata/TextFile.h"

#include "base/FileNames.h"
#include "quizdata/FilePlace.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quizdata {
namespace {

constexpr int EndOfFileByte = 26;
constexpr std::size_t MaxIntegerField = 32;

} // namespace

TextFile::~TextFile() {
    Release();
}

void TextFile::Release() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    replacement_.Abandon();
    fd_ = -1;
    mode_ = Mode::Closed;
    pos_ = len_ = 0;
    atEnd_ = false;
    readLeft_ = 0;
}

void TextFile::Fail(int err) {
    Release();
    throw FileError::FromSystem(err);
}

void TextFile::RequireReading() {
    if (mode_ != Mode::Reading) {
        throw FileError(filecode::NotOpenForReading);
    }
}

void TextFile::Fill() {
    pos_ = 0;
    len_ = 0;
    for (;;) {
        // At the limit one byte more is asked for, only to learn whether the file goes on.
        const std::size_t want =
            readLeft_ == 0 ? 1 : static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), readLeft_));
        const ssize_t got = ::read(fd_, buffer_.data(), want);
        if (got > 0 && readLeft_ == 0) {
            cutShort_ = true;
            atEnd_ = true;
            return;
        }
        if (got > 0) {
            len_ = static_cast<std::size_t>(got);
            readLeft_ -= len_;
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
    if (const int err = replacement_.Write(buffer_.data(), len_)) {
        Fail(err);
    }
    len_ = 0;
}

void TextFile::Put(const char* bytes, std::size_t n) {
    if (mode_ != Mode::Writing) {
        throw FileError(filecode::NotOpenForWriting);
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

void TextFile::Open(const std::string& name, Mode mode, std::uint64_t limit) {
    if (mode_ != Mode::Closed) {
        CloseFile();
    }
    name_ = name;
    const base::ResolvedName resolved = base::ResolveFileName(name);
    if (resolved.status == base::ResolvedName::Status::FolderMissing) {
        throw FileError(filecode::InvalidFilename);
    }
    pos_ = len_ = 0;
    atEnd_ = false;
    cutShort_ = false;
    if (mode == Mode::Writing) {
        if (const int err = replacement_.Begin(resolved.path)) {
            Fail(err);
        }
        mode_ = Mode::Writing;
        return;
    }
    const FilePlace place = FinalPlace(resolved.path);
    if (place.err != 0) {
        Fail(place.err);
    }
    // Not blocking while opening: a pipe in the file's place would otherwise wait for a writer for ever. A
    // missing file or a name too long is told by the open itself.
    const int fd = ::open(place.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        Fail(errno);
    }
    fd_ = fd;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        Fail(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        Fail(EACCES); // a folder; or a device or pipe, which never ends: reading it would never finish
    }
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        Fail(errno);
    }
    readLeft_ = limit;
    mode_ = Mode::Reading;
}

void TextFile::OpenForReading(const std::string& name, std::uint64_t limit) {
    Open(name, Mode::Reading, limit);
}

void TextFile::OpenForWriting(const std::string& name) {
    Open(name, Mode::Writing, 0);
}

std::int32_t TextFile::ReadInteger() {
    RequireReading();
    int c = Peek();
    while (c >= 0 && c <= 32) {
        Advance();
        c = Peek();
    }
    if (c < 0) {
        return 0;
    }
    std::string field;
    while (c > 32 && field.size() < MaxIntegerField) {
        field += static_cast<char>(c);
        Advance();
        c = Peek();
    }
    std::int32_t value = 0;
    if (!ParseInteger(field, value)) {
        Release();
        throw FileError(filecode::InvalidNumericInput);
    }
    return value;
}

std::string TextFile::ReadLine() {
    RequireReading();
    std::string line;
    for (;;) {
        if (Peek() < 0 || buffer_[pos_] == '\r') {
            return line;
        }
        if (line.size() == MaxTextField) {
            cutShort_ = true;
            return line;
        }
        // Copy the buffered run up to the next CR or byte 26 in one step; a long line is joined from pieces.
        const char* start = buffer_.data() + pos_;
        const char* end = buffer_.data() + std::min(len_, pos_ + (MaxTextField - line.size()));
        const char* stop = start;
        while (stop < end && *stop != '\r' && *stop != static_cast<char>(EndOfFileByte)) {
            ++stop;
        }
        line.append(start, stop);
        pos_ += static_cast<std::size_t>(stop - start);
    }
}

void TextFile::SkipLine() {
    RequireReading();
    while (Peek() >= 0) {
        // Drop the buffered run up to the next CR or byte 26 in one step: a long line is passed quickly.
        const char* start = buffer_.data() + pos_;
        const char* stop = start;
        const char* end = buffer_.data() + len_;
        while (stop < end && *stop != '\r' && *stop != static_cast<char>(EndOfFileByte)) {
            ++stop;
        }
        pos_ += static_cast<std::size_t>(stop - start);
        if (pos_ < len_ && buffer_[pos_] == '\r') {
            Advance();
            if (Peek() == '\n') {
                Advance();
            }
            return;
        }
    }
}

bool TextFile::AtEndOfFile() {
    RequireReading();
    return Peek() < 0;
}

void TextFile::WriteInteger(std::int32_t value) {
    WriteText(std::to_string(value));
}

void TextFile::WriteText(const std::string& text) {
    Put(text.data(), text.size());
}

void TextFile::WriteChar(char c) {
    Put(&c, 1);
}

void TextFile::EndLine() {
    WriteText("\r\n");
}

void TextFile::CloseFile() {
    if (mode_ == Mode::Closed) {
        throw FileError(filecode::NotOpen);
    }
    int err = 0;
    if (mode_ == Mode::Writing) {
        Flush();
        err = replacement_.Commit();
    } else if (::close(fd_) != 0) {
        err = errno;
    }
    fd_ = -1;
    Release();
    if (err != 0) {
        throw FileError::FromSystem(err);
    }
}

} // namespace quizdata

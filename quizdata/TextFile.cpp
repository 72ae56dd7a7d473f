// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizdata/TextFile.h"

#include "base/FileNames.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quizdata {
namespace {

constexpr int EndOfFileByte = 26;
constexpr std::size_t MaxIntegerField = 32;

WriteStepHook stepHook = nullptr;

// The hook's verdict on a step: 0 to go on, else the error number the step fails with.
int Injected(WriteStep step) {
    return stepHook != nullptr ? stepHook(step) : 0;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a path finally names once its symbolic links are followed (the path itself when it is none, is
// missing or cannot be examined: the open that follows then reports why). 0 or the error number in err.
std::string FinalTarget(std::string path, int& err) {
    err = 0;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return path;
        }
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t got = ::readlink(path.c_str(), target.data(), target.size());
        if (got < 0) {
            err = errno;
            return path;
        }
        target.resize(static_cast<std::size_t>(got));
        path = (!target.empty() && target[0] == '/') ? target : FolderOf(path) + target;
    }
    err = ELOOP;
    return path;
}

// A new, hidden file beside target, named after it; -1 with errno set when none could be made.
int CreateBeside(const std::string& target, mode_t mode, std::string& made) {
    static unsigned counter = 0;
    const std::string folder = FolderOf(target);
    // Kept well below the longest name a folder takes, whatever the target's own length.
    const std::string base = target.substr(folder.size()).substr(0, 200);
    const char* digits = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Another program writing the same file at the same moment draws other letters.
    std::uint64_t x =
        static_cast<std::uint64_t>(::getpid()) << 32 ^ static_cast<std::uint64_t>(::time(nullptr));
    for (int attempt = 0; attempt < 100; ++attempt) {
        x = x * 6364136223846793005u + 1442695040888963407u + ++counter;
        std::string name = folder + "." + base + ".";
        for (int i = 0; i < 6; ++i) {
            name += digits[(x >> (16 + 5 * i)) % 36];
        }
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            made = fd >= 0 ? name : std::string();
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

} // namespace

WriteStepHook SetWriteStepHook(WriteStepHook hook) {
    const WriteStepHook before = stepHook;
    stepHook = hook;
    return before;
}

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

TextFile::~TextFile() {
    Release();
}

void TextFile::Release() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str()); // the old file stays as it was
    }
    temp_.clear();
    target_.clear();
    fd_ = -1;
    mode_ = Mode::Closed;
    pos_ = len_ = 0;
    atEnd_ = false;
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
        if (const int err = Injected(WriteStep::WriteOut)) {
            Fail(err);
        }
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

void TextFile::Open(const std::string& name, Mode mode) {
    if (mode_ != Mode::Closed) {
        CloseFile(*this);
    }
    name_ = name;
    const base::ResolvedName resolved = base::ResolveFileName(name);
    if (resolved.status == base::ResolvedName::Status::FolderMissing) {
        throw FileError(filecode::InvalidFilename);
    }
    pos_ = len_ = 0;
    atEnd_ = false;
    if (mode == Mode::Writing) {
        OpenForReplacing(resolved.path);
        mode_ = Mode::Writing;
        return;
    }
    // Not blocking while opening: a pipe in the file's place would otherwise wait for a writer for ever. A
    // missing file or a name too long is told by the open itself.
    const int fd = ::open(resolved.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
    mode_ = Mode::Reading;
}

void TextFile::OpenForReplacing(const std::string& path) {
    int err = 0;
    const std::string target = FinalTarget(path, err);
    if (err != 0) {
        Fail(err);
    }
    // Opening the old file for writing, without emptying it, asks the system whether it may be written at
    // all, as writing in place would: a read-only file is refused. Never blocking: a pipe with no reader
    // fails at once, and one with a reader is refused below.
    const int old = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    bool exists = false;
    if (old < 0) {
        if (errno != ENOENT) {
            Fail(errno);
        }
    } else {
        if (::fstat(old, &st) != 0) {
            err = errno;
            ::close(old);
            Fail(err);
        }
        if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
            // A device cannot be replaced: it is written in place.
            fd_ = old;
            if (::fcntl(old, F_SETFL, ::fcntl(old, F_GETFL) & ~O_NONBLOCK) != 0) {
                Fail(errno);
            }
            return;
        }
        ::close(old);
        if (!S_ISREG(st.st_mode)) {
            Fail(EACCES); // a pipe or a socket
        }
        exists = true;
    }
    if (const int injected = Injected(WriteStep::CreateNew)) {
        Fail(injected);
    }
    // A new file is made as the open of a missing one would make it; a replacement starts private and takes
    // the old file's owner and permission bits before it holds anything.
    const int fd = CreateBeside(target, exists ? 0600 : 0666, temp_);
    if (fd < 0) {
        Fail(errno);
    }
    fd_ = fd;
    target_ = target;
    if (exists) {
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
            // Only a privileged user may give a file away; otherwise the new file stays the writer's own.
            (void)!::fchown(fd, st.st_uid, st.st_gid);
        }
        if (::fchmod(fd, st.st_mode & 07777) != 0) {
            Fail(errno);
        }
    }
}

void TextFile::Commit() {
    Flush();
    if (temp_.empty()) {
        return; // written in place
    }
    if (int err = Injected(WriteStep::SyncNew); err != 0 || ::fsync(fd_) != 0) {
        Fail(err != 0 ? err : errno);
    }
    if (const int err = Injected(WriteStep::CloseNew)) {
        Fail(err);
    }
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) {
        Fail(errno);
    }
    if (int err = Injected(WriteStep::Replace); err != 0 || ::rename(temp_.c_str(), target_.c_str()) != 0) {
        Fail(err != 0 ? err : errno);
    }
    temp_.clear();
    // The new content is the file now; a failure to flush the folder changes nothing the player could mend.
    if (Injected(WriteStep::SyncFolder) == 0) {
        const std::string folder = FolderOf(target_);
        const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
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
        throw FileError(filecode::InvalidNumericInput);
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
        throw FileError(filecode::NotOpen);
    }
    if (f.mode_ == TextFile::Mode::Writing) {
        f.Commit();
    }
    const int r = f.fd_ >= 0 ? ::close(f.fd_) : 0;
    const int err = errno;
    f.fd_ = -1;
    f.Release();
    if (r != 0) {
        throw FileError::FromSystem(err);
    }
}

} // namespace quizdata

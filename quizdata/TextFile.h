// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quizdata/Errors.h"
#include "quizdata/FileReplace.h"
#include "quizdata/IntegerSyntax.h"

#include <array>
#include <cstdint>
#include <string>

namespace quizdata {

// The handle of one open text file of the game. Bytes pass unconverted; a line ends at CR (an LF right after
// it belongs to the line end); reading ends at the physical end or at the first byte 26. All I/O goes through
// a small fixed buffer, so no file is ever held in memory whole.
//
// Every read is bounded whatever the file holds: a text field gives at most MaxTextField bytes, and a handle
// reads at most the limit its open was given; past it the file reads as ended. Either is told by CutShort, so
// that a reader can tell a file longer than any it writes from one it wrote.
//
// Names resolve against the working directory without regard to letter case (see base/FileNames.h). Every
// failure raises FileError; a handle whose open, read, write or close failed is released at once, so it never
// keeps the file busy for the program's next open of it. Writing replaces the file whole at CloseFile (see
// quizdata/FileReplace.h). Only regular files are data files: a device, a pipe or a socket is refused with
// "File access denied" for reading and writing alike, without waiting for the other end; links are followed
// by the rule of quizdata/FilePlace.h.
class TextFile {
  public:
    static constexpr std::size_t BufferSize = 4096;
    // Far above any question, answer or name the game shows (the board lays out 500 bytes of a text, the name
    // prompt takes 255), so that only a hand-made file meets it.
    static constexpr std::size_t MaxTextField = 64 * 1024;
    // What an open reads at most unless told otherwise: some ten times a full bank of 5000 questions.
    static constexpr std::uint64_t DefaultReadLimit = std::uint64_t{64} << 20;

    TextFile() = default;
    ~TextFile(); // releases the file; unwritten buffered bytes are dropped, as after a failed write
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    enum class Mode { Closed, Reading, Writing };
    Mode mode() const { return mode_; }
    const std::string& name() const { return name_; }

    // Closes the handle if open, then opens the existing file for reading, of which it reads at most limit
    // bytes. Missing file: FileNotFound; missing folder or a name too long: InvalidFilename (codes in
    // quizdata/Errors.h); anything but a regular file, or a link the link rule refuses
    // (quizdata/FilePlace.h): AccessDenied.
    void OpenForReading(const std::string& name, std::uint64_t limit = DefaultReadLimit);
    // Closes the handle if open, then opens the file for writing its whole new content, which replaces the
    // old one at CloseFile. Fails at once where the close could not replace it: a read-only file, a read-only
    // folder, a folder, device, pipe or socket in its place, a link the link rule refuses (AccessDenied), a
    // missing folder (InvalidFilename).
    void OpenForWriting(const std::string& name);
    // Skips blanks (bytes 0..32) across lines and reads one integer field of at most 32 bytes; 0 at the end
    // of the file. A malformed field raises InvalidNumericInput.
    std::int32_t ReadInteger();
    // The bytes up to (not including) the next CR or the end of the file; empty at the end. At most
    // MaxTextField of them: the rest of a longer line stays unread, for the SkipLine that follows to drop.
    std::string ReadLine();
    // Drops bytes up to and including the next CR, and an LF right after it.
    void SkipLine();
    void WriteInteger(std::int32_t value);
    void WriteText(const std::string& text);
    void WriteChar(char c);
    void EndLine(); // CR LF
    // True when nothing is left to read (the physical end or a byte 26). NotOpenForReading when not reading.
    bool AtEndOfFile();
    // True once a text field was longer than MaxTextField or the file went on past the read limit.
    bool CutShort() const { return cutShort_; }
    // Writes out the buffer (when writing), puts the new content in the old one's place, and releases the
    // file. NotOpen on a closed handle.
    void CloseFile();

  private:
    void Open(const std::string& name, Mode mode, std::uint64_t limit); // closes first if open
    int Peek(); // next byte, or -1 at the end (physical end or byte 26)
    void Advance() { ++pos_; }
    void Fill();
    void Flush();
    void Release(); // closes the file without flushing and abandons an unfinished replacement
    [[noreturn]] void Fail(int err);
    void RequireReading();
    void Put(const char* bytes, std::size_t n);

    std::string name_;
    Mode mode_ = Mode::Closed;
    int fd_ = -1;                 // reading
    FileReplacement replacement_; // writing
    bool atEnd_ = false;
    bool cutShort_ = false;
    std::uint64_t readLeft_ = 0; // reading: what the limit still allows
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    std::array<char, BufferSize> buffer_{};
};

} // namespace quizdata

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quizdata/Errors.h"

#include <array>
#include <cstdint>
#include <string>

namespace quizdata {

// The handle of one open text file of the game. Bytes pass unconverted; a line ends at CR (an LF right after
// it belongs to the line end); reading ends at the physical end or at the first byte 26. All I/O goes through
// a small fixed buffer, so no file is ever held in memory whole.
//
// Names resolve against the working directory without regard to letter case (see base/FileNames.h). Every
// failure raises FileError; a handle whose open, read, write or close failed is released at once, so it never
// keeps the file busy for the program's next open of it.
//
// Writing replaces a file whole: the new content goes to a new file beside the old one (a hidden name in the
// same folder), is flushed to the disk at CloseFile and renamed over the old file, which keeps its permission
// bits and, where the system allows, its owner. Until then the old file stays as it was; a failure, or a
// handle dropped before its close, removes the new file and leaves the old one untouched. So the folder must
// be writable, not only the file. A symbolic link stays a link: its final target is replaced, in the target's
// folder. A device (such as /dev/full) is written in place, as it cannot be replaced. Pipes and sockets are
// refused with "File access denied" for reading and writing alike, without waiting for the other end.
class TextFile {
  public:
    static constexpr std::size_t BufferSize = 4096;

    TextFile() = default;
    ~TextFile(); // releases the file; unwritten buffered bytes are dropped, as after a failed write
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    enum class Mode { Closed, Reading, Writing };
    Mode mode() const { return mode_; }
    const std::string& name() const { return name_; }

  private:
    friend void OpenForReading(TextFile&, const std::string&);
    friend void OpenForWriting(TextFile&, const std::string&);
    friend std::int32_t ReadInteger(TextFile&);
    friend std::string ReadLine(TextFile&);
    friend void SkipLine(TextFile&);
    friend void WriteText(TextFile&, const std::string&);
    friend void WriteChar(TextFile&, char);
    friend void CloseFile(TextFile&);
    friend bool AtEndOfFile(TextFile&);

    void Open(const std::string& name, Mode mode); // closes first if open
    int Peek();                                    // next byte, or -1 at the end (physical end or byte 26)
    void Advance() { ++pos_; }
    void Fill();
    void Flush();
    void Release(); // closes the descriptor without flushing and removes an unfinished new file
    void OpenForReplacing(const std::string& path);
    void Commit();
    [[noreturn]] void Fail(int err);
    void RequireReading();
    void Put(const char* bytes, std::size_t n);

    std::string name_;
    Mode mode_ = Mode::Closed;
    int fd_ = -1;
    bool atEnd_ = false;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    std::array<char, BufferSize> buffer_{};
    std::string target_; // writing: the file the new content replaces at the close ("" when written in place)
    std::string temp_;   // writing: the new file until it is renamed over target_
};

// The steps of a write, in the order they happen. A test may watch them through a hook to stop the program
// between any two, or to fail one as if the system had refused it.
enum class WriteStep {
    CreateNew,  // the new file beside the old one is created
    WriteOut,   // the buffer is written to the new file (when full, and at the close); also in place
    SyncNew,    // the new file is flushed to the disk
    CloseNew,   // the new file is closed
    Replace,    // the new file is renamed over the old one: from here the new content is the file
    SyncFolder, // the folder is flushed, so that the rename survives a power cut (its failure is ignored)
};

// Called before each step with the step; a non-zero result is taken as the error number of that step's system
// call, which is then not made. Only tests set one; nullptr removes it. Returns the hook set before.
using WriteStepHook = int (*)(WriteStep step);
WriteStepHook SetWriteStepHook(WriteStepHook hook);

// Closes the handle if open, then opens the existing file for reading. Missing file: FileNotFound;
// missing folder or a name too long: InvalidFilename (codes in quizdata/Errors.h).
void OpenForReading(TextFile& f, const std::string& name);
// Closes the handle if open, then opens the file for writing its whole new content, which replaces the old
// one at CloseFile. Fails at once where the close could not replace it: a read-only file, a read-only folder,
// a folder, pipe or socket in its place (AccessDenied), a missing folder (InvalidFilename).
void OpenForWriting(TextFile& f, const std::string& name);
// Skips blanks (bytes 0..32) across lines and reads one integer field of at most 32 bytes; 0 at the end of
// the file. A malformed field raises InvalidNumericInput.
std::int32_t ReadInteger(TextFile& f);
// The bytes up to (not including) the next CR or the end of the file; empty at the end.
std::string ReadLine(TextFile& f);
// Drops bytes up to and including the next CR, and an LF right after it.
void SkipLine(TextFile& f);
void WriteInteger(TextFile& f, std::int32_t value);
void WriteText(TextFile& f, const std::string& text);
void WriteChar(TextFile& f, char c);
void EndLine(TextFile& f); // CR LF
// True when nothing is left to read (the physical end or a byte 26). NotOpenForReading when not reading.
bool AtEndOfFile(TextFile& f);
// Writes out the buffer (when writing), puts the new content in the old one's place, and releases the file.
// NotOpen on a closed handle.
void CloseFile(TextFile& f);

// Converts a whole text by the integer syntax: leading spaces, then [+|-]digits, or $, x, X, 0x, 0X and at
// most eight significant hex digits (80000000..FFFFFFFF are negative). Raises ConversionError otherwise.
std::int32_t TextToInteger(const std::string& text);

// The integer syntax without the error: false when malformed.
bool ParseInteger(const std::string& text, std::int32_t& value);

} // namespace quizdata

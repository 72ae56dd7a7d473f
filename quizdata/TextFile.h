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
// Names resolve against the working directory without regard to letter case (see platform/FileNames.h). Every
// failure raises FileError; a handle whose open, read, write or close failed is released at once, so it never
// keeps the file busy for the program's next open of it.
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
    void Release(); // closes the descriptor without flushing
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
};

// Closes the handle if open, then opens the existing file for reading. Missing file: code 2; missing
// folder: 3.
void OpenForReading(TextFile& f, const std::string& name);
// Closes the handle if open, then creates the file or empties the existing one at once.
void OpenForWriting(TextFile& f, const std::string& name);
// Skips blanks (bytes 0..32) across lines and reads one integer field of at most 32 bytes; 0 at the end of
// the file. A malformed field raises code 106.
std::int32_t ReadInteger(TextFile& f);
// The bytes up to (not including) the next CR or the end of the file; empty at the end.
std::string ReadLine(TextFile& f);
// Drops bytes up to and including the next CR, and an LF right after it.
void SkipLine(TextFile& f);
void WriteInteger(TextFile& f, std::int32_t value);
void WriteText(TextFile& f, const std::string& text);
void WriteChar(TextFile& f, char c);
void EndLine(TextFile& f); // CR LF
// True when nothing is left to read (the physical end or a byte 26). Code 104 when not reading.
bool AtEndOfFile(TextFile& f);
// Writes out the buffer (when writing) and releases the file. Code 103 on a closed handle.
void CloseFile(TextFile& f);

// Converts a whole text by the integer syntax: leading spaces, then [+|-]digits, or $, x, X, 0x, 0X and at
// most eight significant hex digits (80000000..FFFFFFFF are negative). Raises ConversionError otherwise.
std::int32_t TextToInteger(const std::string& text);

// The integer syntax without the error: false when malformed.
bool ParseInteger(const std::string& text, std::int32_t& value);

} // namespace quizdata

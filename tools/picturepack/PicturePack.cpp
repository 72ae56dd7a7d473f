// SPDX-License-Identifier: GPL-3.0-or-later
// picturepack: turns the delivered pictures into C++ arrays of their pixels in the form the screen uses, so
// that the program shows them without decoding or converting anything at start.
//
//   picturepack OUT.inc NAME=PICTURE.bmp...
//
// For each NAME it writes NAME_width, NAME_height and NAME_bytes, the picture decoded by Qt and converted to
// QImage::Format_RGB32 (one 0xffRRGGBB word per pixel in this machine's byte order, rows from the top, no
// padding): exactly the pixels the program got when it decoded the files itself at start. The bytes are one
// string literal (with its terminating zero), which compilers read many times faster and in a fraction of the
// memory that an initializer list of millions of words takes.
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

void Pack(std::FILE* out, const std::string& name, const std::string& path) {
    const QString file = QString::fromLocal8Bit(path.c_str());
    const QImage decoded(file);
    if (decoded.isNull())
        throw std::runtime_error("cannot read the picture " + path);
    const QImage image = decoded.convertToFormat(QImage::Format_RGB32);
    std::fprintf(out, "// %s\nconstexpr int %s_width = %d;\nconstexpr int %s_height = %d;\n",
                 QFileInfo(file).fileName().toLocal8Bit().constData(), name.c_str(), image.width(),
                 name.c_str(), image.height());
    std::fprintf(out, "alignas(16) constexpr char %s_bytes[] =", name.c_str());
    std::string line;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width() * 4; ++x) {
            const uchar c = row[x];
            // Printable characters as they are, every other byte as a three-digit octal escape, which never
            // takes a digit after it as its own.
            if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"' && c != '?') {
                line += char(c);
            } else {
                char escape[5];
                std::snprintf(escape, sizeof escape, "\\%03o", unsigned(c));
                line += escape;
            }
            if (++count % 64 == 0) {
                std::fprintf(out, "\n    \"%s\"", line.c_str());
                line.clear();
            }
        }
    }
    if (!line.empty() || count == 0)
        std::fprintf(out, "\n    \"%s\"", line.c_str());
    std::fprintf(out, ";\n\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: picturepack OUT.inc NAME=PICTURE.bmp...\n");
        return 2;
    }
    const std::string outPath = argv[1];
    const std::string partial = outPath + ".part";
    std::FILE* out = std::fopen(partial.c_str(), "w");
    if (out == nullptr) {
        std::fprintf(stderr, "picturepack: cannot write %s\n", partial.c_str());
        return 1;
    }
    try {
        std::fprintf(out, "// Made by picturepack from the delivered pictures; not to be edited.\n\n");
        for (int i = 2; i < argc; ++i) {
            const std::string argument = argv[i];
            const std::size_t equals = argument.find('=');
            if (equals == std::string::npos || equals == 0)
                throw std::runtime_error("not NAME=PICTURE: " + argument);
            Pack(out, argument.substr(0, equals), argument.substr(equals + 1));
        }
        if (std::fclose(out) != 0)
            throw std::runtime_error("cannot write " + partial);
        out = nullptr;
        // Whole or not at all: an interrupted run leaves no half file for the build to take as done.
        if (std::rename(partial.c_str(), outPath.c_str()) != 0)
            throw std::runtime_error("cannot write " + outPath);
    } catch (const std::exception& e) {
        if (out != nullptr)
            std::fclose(out);
        std::remove(partial.c_str());
        std::fprintf(stderr, "picturepack: %s\n", e.what());
        return 1;
    }
    return 0;
}

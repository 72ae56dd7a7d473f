// SPDX-License-Identifier: GPL-3.0-or-later
// picturepack: turns the delivered pictures into C++ arrays of their pixels in the form the screen uses, so
// that the program shows them without decoding or converting anything at start.
//
//   picturepack OUT.inc NAME=PICTURE.bmp...
//
// For each NAME it writes NAME_width, NAME_height and NAME_pixels, the picture decoded by Qt and converted to
// QImage::Format_RGB32 (one 0xffRRGGBB word per pixel, rows from the top, no padding): exactly the pixels the
// program got when it decoded the files itself at start.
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
    std::fprintf(out, "alignas(16) constexpr std::uint32_t %s_pixels[] = {", name.c_str());
    int column = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            std::fprintf(out, "%s0x%08xu,", column++ % 10 == 0 ? "\n    " : " ", unsigned(row[x]));
        }
    }
    std::fprintf(out, "\n};\n\n");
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

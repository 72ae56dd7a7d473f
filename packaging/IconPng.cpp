// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program icon as a PNG for the desktop's icon theme: the picture drawn at that size, its pixels
// as they are. A picture of another size stops the build, so that no size is quietly scaled.
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: icon-png PICTURE.bmp SIZE OUT.png\n");
        return 2;
    }
    QImage picture;
    if (!picture.load(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "icon-png: cannot read %s\n", argv[1]);
        return 1;
    }
    bool ok = false;
    const int size = QString::fromLocal8Bit(argv[2]).toInt(&ok);
    if (!ok || size < 1) {
        std::fprintf(stderr, "icon-png: the size must be a whole number of pixels\n");
        return 2;
    }
    if (picture.size() != QSize(size, size)) {
        std::fprintf(stderr, "icon-png: %s is %d x %d, not %d x %d\n", argv[1], picture.width(),
                     picture.height(), size, size);
        return 1;
    }
    if (!picture.convertToFormat(QImage::Format_RGB32).save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "icon-png: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}

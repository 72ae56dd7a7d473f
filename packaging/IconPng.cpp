// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program icon as a PNG for the desktop's icon theme, enlarged by a whole factor.
// Nearest-neighbour scaling keeps every pixel of the 32 x 32 drawing a sharp square, as a player sees it on
// the window.
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: icon-png PICTURE.bmp FACTOR OUT.png\n");
        return 2;
    }
    QImage picture;
    if (!picture.load(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "icon-png: cannot read %s\n", argv[1]);
        return 1;
    }
    bool ok = false;
    const int factor = QString::fromLocal8Bit(argv[2]).toInt(&ok);
    if (!ok || factor < 1 || factor > 64) {
        std::fprintf(stderr, "icon-png: the factor must be a whole number from 1 to 64\n");
        return 2;
    }
    const QImage icon = picture.convertToFormat(QImage::Format_RGB32)
                            .scaled(picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!icon.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "icon-png: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}

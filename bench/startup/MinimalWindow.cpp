// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for start-up time and memory: the least a Qt Widgets program can show, one label in a window.
//
//   startup_minimal_window [--board-size]    the window of the board's size (598 x 404) with the label in it,
//                                            to tell what a window of that size costs by itself
#include <QApplication>
#include <QLabel>

#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Korvelan 20.000"));
    label.setWindowTitle(QStringLiteral("Minimal window"));
    if (argc > 1 && std::strcmp(argv[1], "--board-size") == 0) {
        label.resize(598, 404);
    }
    label.show();
    return QApplication::exec();
}

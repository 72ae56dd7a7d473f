// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for start-up time and memory: the least a Qt Widgets program can show, one label in a window.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Korvelan 20.000"));
    label.setWindowTitle(QStringLiteral("Minimal window"));
    label.show();
    return QApplication::exec();
}

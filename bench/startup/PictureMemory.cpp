// SPDX-License-Identifier: GPL-3.0-or-later
// What the board's pictures add to the game: the resident size grown by building the painter (which decodes
// every picture and makes every display), beside the pixel bytes of the pictures it shows, and the time the
// building takes, all of it spent before the main window's first frame.
#include "ui/BoardPainter.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Resident set size of this process, in KiB.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const long before = ResidentKiB();
    const auto start = std::chrono::steady_clock::now();
    const ui::BoardPainter painter;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const long after = ResidentKiB();
    qsizetype shown = painter.QuestionFrame().sizeInBytes() + painter.HostPicture().sizeInBytes() +
                      painter.ProgramIcon().sizeInBytes();
    for (int d = 0; d < ui::DisplayCount; ++d) {
        shown += painter.Image(ui::Display(d)).sizeInBytes();
    }
    std::printf("painter_rss_kib=%ld shown_pixels_kib=%lld painter_ms=%.2f\n", after - before,
                static_cast<long long>(shown / 1024), ms);
    return 0;
}

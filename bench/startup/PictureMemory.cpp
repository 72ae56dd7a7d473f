// SPDX-License-Identifier: GPL-3.0-or-later
// What the board's pictures add to the game: the resident size grown by building the painter (which takes the
// compiled-in pictures in place and makes every display) and painting the board as the main window does
// before its first frame, reading every picture that frame shows; beside it the pixel bytes of the pictures
// shown, and the time the building and painting take, all of it spent before the first frame.
//
//   picture_memory [RATIO]     the board for a screen of RATIO device pixels per layout pixel (default 1)
#include "ui/BoardPainter.h"

#include <QGuiApplication>

#include <cstdlib>

#include <chrono>
#include <cstdint>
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
    const double ratio = argc > 1 ? std::atof(argv[1]) : 1.0;
    const long before = ResidentKiB();
    const auto start = std::chrono::steady_clock::now();
    ui::BoardPainter painter;
    painter.SetDeviceRatio(ratio);
    for (int answer = 1; answer <= 4; ++answer) {
        painter.PaintAnswerPanel(answer, game::PanelLook::PanelPlain);
    }
    painter.RestoreLifelineIcons();
    painter.ClearLadder();
    // The screen reads the pictures shown as they are: their compiled-in pixels become resident then.
    std::uint32_t sum = 0;
    for (const QImage* image : {&painter.QuestionFrame(), &painter.HostPicture(), &painter.ProgramIcon()}) {
        for (int y = 0; y < image->height(); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(image->constScanLine(y));
            for (int x = 0; x < image->width(); ++x) {
                sum += row[x];
            }
        }
    }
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
    return sum == 1 ? 1 : 0; // the sum is used, so the reads are kept
}

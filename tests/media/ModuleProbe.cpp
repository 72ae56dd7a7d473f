// SPDX-License-Identifier: GPL-3.0-or-later
// Opens one sound file through a MediaPlayer, as the game does for a cue, and prints what became of it:
//   "opened FRAMES" and exit 0, or "error: WHAT" and exit 3 when Open raised MediaError.
// With --play it also plays the file and prints "played MICROSECONDS" once the output has taken some of it
// (exit 4 when nothing reached an output within five seconds).
// Usage: media_module_probe FILE [--play]
#include "platform/MediaPlayer.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Ends at once: Qt 6.4's PulseAudio engine can crash in its exit handlers (see
// tests/media/MediaTestSupport.h).
[[noreturn]] void Exit(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [--play]\n", argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    platform::MediaPlayer player;
    player.SetFileName(argv[1]);
    try {
        player.Open();
    } catch (const platform::MediaError& e) {
        std::printf("error: %s\n", e.what());
        Exit(3);
    }
    std::printf("opened %lld\n", static_cast<long long>(player.Frames()));
    if (argc < 3 || std::strcmp(argv[2], "--play") != 0) {
        Exit(0);
    }
    player.Play();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds{5};
    while (player.ProcessedMicroseconds() <= 0 && std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    if (player.ProcessedMicroseconds() <= 0) {
        std::printf("silent\n");
        Exit(4);
    }
    std::printf("played %lld\n", static_cast<long long>(player.ProcessedMicroseconds()));
    Exit(0);
}

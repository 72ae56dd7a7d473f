// SPDX-License-Identifier: GPL-3.0-or-later
// The game as its main() runs it, with one script: once the main window is up, a cue starts on each window's
// player, and the main window is closed the given number of milliseconds later, while both still sound. The
// program then ends as the game does, by returning from main with every destructor run.
// Prints "closed while playing" when the main window's cue was still playing at the close.
// Usage: media_cue_at_exit MILLISECONDS
#include "game/SoundCues.h"
#include "platform/DisplayText.h"
#include "platform/ErrorDisplay.h"
#include "platform/MediaPlayer.h"
#include "ui/AudienceWindow.h"
#include "ui/BoardWindow.h"
#include "ui/Program.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int delay = argc > 1 ? std::atoi(argv[1]) : 0;
    platform::GameApplication app(argc, argv);
    platform::InstallGeorgianFont();
    QApplication::setQuitOnLastWindowClosed(false);
    ui::Program program;
    program.Start();
    QTimer::singleShot(0, [&] {
        platform::PlaySound(program.BoardWindow().player, game::kSuspenseCue);
        platform::PlaySound(program.AudienceWindow().player, game::kAudienceCue);
        QTimer::singleShot(delay, [&] {
            if (program.BoardWindow().player.IsPlaying()) {
                std::puts("closed while playing");
            }
            program.BoardWindow().close();
        });
    });
    return QApplication::exec();
}

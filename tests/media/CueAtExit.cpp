// SPDX-License-Identifier: GPL-3.0-or-later
// The game as its main() runs it, with one script. The program then ends as the game does, by returning from
// main with every destructor run.
//   media_cue_at_exit MILLISECONDS: a cue starts on each window's player, and once the output has started the
//     main window's, the main window is closed the given number of milliseconds later. Prints "closed while
//     playing" when that cue still played at the close.
//   media_cue_at_exit --stall PID: once the main window's cue has started, the sound server PID is stopped
//     (SIGSTOP) and the next cue cuts it off, which rests the output: the output's thread is stuck in the
//     server. Prints "stuck" once it is, and closes the main window.
#include "game/SoundCues.h"
#include "platform/DisplayText.h"
#include "platform/ErrorDisplay.h"
#include "platform/MediaPlayer.h"
#include "platform/SoundOutput.h"
#include "ui/AudienceWindow.h"
#include "ui/BoardWindow.h"
#include "ui/Program.h"

#include <QApplication>
#include <QTimer>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Calls `then` on the user-interface thread once `ready` holds, looking every two milliseconds.
void When(const std::function<bool()>& ready, const std::function<void()>& then) {
    auto* timer = new QTimer;
    timer->setInterval(2);
    QObject::connect(timer, &QTimer::timeout, [timer, ready, then] {
        if (ready()) {
            timer->stop();
            timer->deleteLater();
            then();
        }
    });
    timer->start();
}

// Whether process pid is stopped, as /proc tells.
bool Stopped(int pid) {
    std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (file == nullptr) {
        return false;
    }
    char buffer[512];
    const std::string stat(buffer, std::fread(buffer, 1, sizeof buffer, file));
    std::fclose(file);
    const auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'T';
}

} // namespace

int main(int argc, char** argv) {
    platform::PrepareSoundEnvironment();
    const bool stall = argc > 2 && std::strcmp(argv[1], "--stall") == 0;
    const int number = argc > 1 ? std::atoi(argv[stall ? 2 : 1]) : 0;
    platform::GameApplication app(argc, argv);
    platform::InstallGeorgianFont();
    QApplication::setQuitOnLastWindowClosed(false);
    ui::Program program;
    program.Start();
    platform::MediaPlayer& main = program.BoardWindow().player;
    QTimer::singleShot(0, [&] {
        platform::PlaySound(main, game::kSuspenseCue);
        if (!stall) {
            platform::PlaySound(program.AudienceWindow().player, game::kAudienceCue);
        }
        When([&] { return main.IsSettled(); },
             [&] {
                 if (!stall) {
                     QTimer::singleShot(number, [&] {
                         if (main.IsPlaying()) {
                             std::puts("closed while playing");
                         }
                         program.BoardWindow().close();
                     });
                     return;
                 }
                 kill(number, SIGSTOP);
                 When([number] { return Stopped(number); },
                      [&] {
                          platform::PlaySound(main, game::kRightCue);
                          When([&] { return platform::sound::OutputThreadState().busy && !main.IsSettled(); },
                               [&] {
                                   std::puts("stuck");
                                   std::fflush(stdout);
                                   program.BoardWindow().close();
                               });
                      });
             });
    });
    return QApplication::exec();
}

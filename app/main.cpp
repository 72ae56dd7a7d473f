// SPDX-License-Identifier: GPL-3.0-or-later
// Korvelan 20.000: the program starts in its working directory, where its data files live.
#include "platform/DisplayText.h"
#include "platform/ErrorDisplay.h"
#include "platform/MediaPlayer.h"
#include "ui/Program.h"

#include <cstdio>
#include <cstring>

namespace {

const char* const kHelp = "Usage: korvelan [--help | --version]\n"
                          "Korvelan 20.000: a prize quiz in Georgian, fifteen questions from 20 to 20.000.\n"
                          "\n"
                          "The game plays in its working directory: it reads its question pool from\n"
                          "question.txt and the questions already asked from number.txt, keeps the ten\n"
                          "best results in results.txt and plays the sounds of the folder sound. It takes\n"
                          "no arguments. The launcher korvelan (see korvelan(6)) prepares the player's\n"
                          "folder and starts the game in it.\n"
                          "\n"
                          "  --help     display this help and exit\n"
                          "  --version  output version information and exit\n"
                          "\n"
                          "Home page: <" KORVELAN_HOMEPAGE ">\n";

const char* const kVersion =
    "korvelan (Korvelan 20.000) " KORVELAN_VERSION "\n"
    "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// What the command line asks before any window exists, so that --help needs no display: -1 to play, else the
// exit status. Qt's own options (-platform and the like) are refused too: the game takes no arguments.
int Answer(int argc, char** argv) {
    if (argc == 1) {
        return -1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        return std::fputs(kHelp, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        return std::fputs(kVersion, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    }
    // The first argument that is none of the two, or the second of two of them: each stands alone.
    const char* unexpected = argv[argc == 2 ? 1 : 2];
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") != 0 && std::strcmp(argv[i], "--version") != 0) {
            unexpected = argv[i];
            break;
        }
    }
    std::fprintf(stderr, "korvelan: unexpected argument '%s': the game takes none (see korvelan --help)\n",
                 unexpected);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (const int status = Answer(argc, argv); status >= 0) {
        return status;
    }
    // Before the first thread (the font configuration's): the environment is no thread's to change later.
    platform::PrepareSoundEnvironment();
    platform::StartReadingFontConfiguration();
    platform::GameApplication app(argc, argv);
    // Before any widget resolves a font: "Geo_Times" must already stand for a Georgian serif.
    platform::InstallGeorgianFont();
    // Tool windows do not count as the last window: the program ends with its main window, explicitly.
    QApplication::setQuitOnLastWindowClosed(false);
    ui::Program program;
    program.Start();
    // Everything the game keeps was written when the main window closed; the windows and their players go
    // with program and app, in that order, and the sound output's thread closes its device at the exit.
    return QApplication::exec();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Korvelan 20.000: the program starts in its working directory, where its data files live.
#include "platform/DisplayText.h"
#include "platform/ErrorDisplay.h"
#include "platform/MediaPlayer.h"
#include "ui/Program.h"

int main(int argc, char** argv) {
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

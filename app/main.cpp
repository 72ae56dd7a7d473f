// SPDX-License-Identifier: GPL-3.0-or-later
// Korvelan 20.000: the program starts in its working directory, where its data files live.
#include "platform/DisplayText.h"
#include "platform/ErrorDisplay.h"
#include "ui/Program.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    platform::StartReadingFontConfiguration();
    platform::GameApplication app(argc, argv);
    // Before any widget resolves a font: "Geo_Times" must already stand for a Georgian serif.
    platform::InstallGeorgianFont();
    // Tool windows do not count as the last window: the program ends with its main window, explicitly.
    QApplication::setQuitOnLastWindowClosed(false);
    ui::Program program;
    program.Start();
    const int status = QApplication::exec();
    // Everything the game keeps was written when the main window closed. Qt 6.4's PulseAudio teardown can
    // crash at exit, so leave without running it.
    std::fflush(nullptr);
    std::_Exit(status);
}

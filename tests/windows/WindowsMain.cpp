// SPDX-License-Identifier: GPL-3.0-or-later
// The windows run inside the game's own application object, so errors reach the player's error box as in
// play.
#include "platform/DisplayText.h"
#include "platform/ErrorDisplay.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv) {
    // Listing the tests happens without the test's environment: never reach for a display or a sound server.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("PULSE_SERVER", "unix:/nonexistent/korvelan-no-sound", 0);
    platform::GameApplication app(argc, argv);
    platform::InstallGeorgianFont();
    QApplication::setQuitOnLastWindowClosed(false);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

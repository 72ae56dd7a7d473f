// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ErrorDisplay.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace {

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform cannot raise windows or pass on size hints and says so on every call; the tests do
// not need either, so that warning would only bury real ones.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QStringLiteral("This plugin does not support"))) {
        return;
    }
    defaultHandler(type, context, message);
}

} // namespace

// The game's own application object, so that the tests see errors shown the way the player does.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Also when CTest lists the cases at build time, where no display is set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    defaultHandler = qInstallMessageHandler(QuietHandler);
    platform::GameApplication app(argc, argv);
    // A test's only window is often a modal box; closing it must not end the run.
    platform::GameApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WorkingDirectory.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace mediatest {

// The players need a Qt application for the audio backend and its event loop for feeding the sink. It is
// never destroyed: tearing it down among the exit-time statics races Qt's audio engine, as the program's own
// application (destroyed at the end of main) does not.
inline QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "media_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

// Qt 6.4's PulseAudio engine is torn down by an exit handler that can crash while its second mainloop thread
// still dispatches (seen about one run in ten). The tests end the process right after the last test instead,
// with gtest's verdict as the exit status, so that the crash cannot turn a passing run into a failed one.
class ExitBeforeQtTeardown : public ::testing::Environment {
  public:
    void TearDown() override {
        std::fflush(nullptr);
        std::_Exit(::testing::UnitTest::GetInstance()->Passed() ? 0 : 1);
    }
};
inline const bool exitBeforeQtTeardown =
    (::testing::AddGlobalTestEnvironment(new ExitBeforeQtTeardown), true);

// Turns the event loop until pred holds or timeout passes; returns whether pred held.
inline bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return true;
}

// Keeps the event loop turning for a while, so that the sinks are fed meanwhile.
inline void Spin(std::chrono::milliseconds duration) {
    WaitFor([] { return false; }, duration);
}

// A working directory with a folder "sound" holding copies of the delivered cue files.
class SoundFolder : public testsupport::WorkingDirectory {
  public:
    SoundFolder() {
        App();
        std::filesystem::create_directory("sound");
        for (const auto& entry : std::filesystem::directory_iterator(KORVELAN_SOUND_DIR)) {
            std::filesystem::copy_file(entry.path(),
                                       std::filesystem::path("sound") / entry.path().filename());
        }
    }
};

// Runs a shell command; returns whether it exited with 0, and puts its standard output in *output.
inline bool RunCommand(const std::string& command, std::string* output = nullptr) {
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        return false;
    }
    std::string text;
    char buffer[4096];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        text.append(buffer, n);
    }
    const int status = pclose(pipe);
    if (output != nullptr) {
        *output = text;
    }
    return status == 0;
}

} // namespace mediatest

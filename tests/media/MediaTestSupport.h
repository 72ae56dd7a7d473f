#pragma once

#include "WorkingDirectory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace mediatest {

// What the process writes on its standard error while it lives.
class CapturedStandardError {
  public:
    CapturedStandardError() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        std::FILE* file = std::tmpfile();
        file_ = file;
        dup2(fileno(file), STDERR_FILENO);
    }
    ~CapturedStandardError() { Restore(); }
    std::string Restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
            std::rewind(file_);
            char buffer[4096];
            while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file_)) {
                text_.append(buffer, n);
            }
            std::fclose(file_);
        }
        return text_;
    }

  private:
    int saved_ = -1;
    std::FILE* file_ = nullptr;
    std::string text_;
};

// Waits until pred holds or timeout passes; returns whether pred held.
inline bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A working directory with a folder "sound" holding copies of the delivered cue files.
class SoundFolder : public testsupport::WorkingDirectory {
  public:
    SoundFolder() {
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

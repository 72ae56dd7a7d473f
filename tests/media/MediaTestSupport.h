// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WorkingDirectory.h"

#include "platform/MediaPlayer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace mediatest {

// What the game's main sets before its first thread, set as each test program starts.
inline const bool soundEnvironmentPrepared = (platform::PrepareSoundEnvironment(), true);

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
    // What was written so far, the capture going on.
    std::string Peek() const {
        std::fflush(stderr);
        std::string text;
        char buffer[4096];
        for (off_t at = 0;;) {
            const ssize_t n = pread(fileno(file_), buffer, sizeof buffer, at);
            if (n <= 0) {
                return text;
            }
            text.append(buffer, static_cast<std::size_t>(n));
            at += n;
        }
    }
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

// The properties of each entry that `pactl list WHAT` prints ("sink-inputs", "clients"), by the process id of
// the program that made it.
inline std::map<std::string, std::map<std::string, std::string>> Listed(const std::string& what) {
    std::string text;
    RunCommand("pactl list " + what, &text);
    std::map<std::string, std::map<std::string, std::string>> byProcess;
    std::map<std::string, std::string> entry;
    std::istringstream lines(text + "\n\n");
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find(" = \"");
        if (equals != std::string::npos) {
            const auto key = line.find_first_not_of(" \t");
            entry[line.substr(key, equals - key)] = line.substr(equals + 4, line.size() - equals - 5);
        } else if (line.empty() && !entry.empty()) {
            byProcess[entry["application.process.id"]] = entry;
            entry.clear();
        }
    }
    return byProcess;
}

// A sink of this test program's own on the sound server, made the sink its new streams play on (PULSE_SINK),
// so that what the program plays is heard on its monitor apart from what other tests play meanwhile. It is a
// remapping of the server's default sink, not a null sink: a new null sink would take the place of the
// server's stand-in output (module-always-sink unloads it), and every other program's streams with it.
// Requires: no stream opened before it.
class OwnSink {
  public:
    OwnSink() : name_("korvelan_test_" + std::to_string(getpid())) {
        // pactl is tried again a few times: a server whose queue of new connections is full (many tests
        // connect at once) refuses one for a moment.
        const auto pactl = [](const std::string& arguments, std::string* output) {
            for (int attempt = 1;; ++attempt) {
                if (RunCommand("pactl " + arguments, output) && !output->empty()) {
                    return true;
                }
                if (attempt == 5) {
                    return false;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50 * attempt));
            }
        };
        std::string master, index;
        if (!pactl("get-default-sink", &master)) {
            problem_ = "no sound server answers";
            return;
        }
        master = master.substr(0, master.find('\n'));
        if (!pactl("load-module module-remap-sink sink_name=" + name_ + " master=" + master, &index)) {
            problem_ = "the server refused a sink remapped onto " + master;
            return;
        }
        module_ = std::stoi(index);
        setenv("PULSE_SINK", name_.c_str(), 1);
    }
    ~OwnSink() {
        if (module_ >= 0) {
            RunCommand("pactl unload-module " + std::to_string(module_));
        }
    }
    OwnSink(const OwnSink&) = delete;
    OwnSink& operator=(const OwnSink&) = delete;

    bool Made() const { return module_ >= 0; }
    // Why there is none: "no sound server answers", or what went wrong with a server that does.
    const std::string& Problem() const { return problem_; }
    std::string Monitor() const { return name_ + ".monitor"; }

    // How many streams play on the sink, a stream being what a program's output device is to the server;
    // -1 when the server does not say.
    int Streams() const {
        std::string sinks, inputs;
        if (!RunCommand("pactl list short sinks", &sinks) ||
            !RunCommand("pactl list short sink-inputs", &inputs)) {
            return -1;
        }
        std::string index;
        std::istringstream sinkLines(sinks);
        for (std::string line; std::getline(sinkLines, line);) {
            std::istringstream fields(line);
            std::string number, name;
            if (fields >> number >> name && name == name_) {
                index = number;
            }
        }
        if (index.empty()) {
            return -1;
        }
        int streams = 0;
        std::istringstream inputLines(inputs);
        for (std::string line; std::getline(inputLines, line);) {
            std::istringstream fields(line);
            std::string number, sink;
            if (fields >> number >> sink && sink == index) {
                ++streams;
            }
        }
        return streams;
    }

  private:
    std::string name_;
    int module_ = -1;
    std::string problem_;
};

// A PulseAudio server whose one output is a null sink, listening on socket.
class PrivateServer {
  public:
    explicit PrivateServer(std::string folder) : folder_(std::move(folder)) {}
    ~PrivateServer() { Stop(); }

    bool Start() {
        const std::string load = "module-native-protocol-unix socket=" + Socket() + " auth-anonymous=1";
        std::vector<std::string> args = {"pulseaudio",
                                         "-n",
                                         "--daemonize=no",
                                         "--exit-idle-time=-1",
                                         "--disallow-exit",
                                         "--system=false",
                                         "--use-pid-file=no",
                                         "-L",
                                         "module-null-sink",
                                         "-L",
                                         load};
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&pid_, "pulseaudio", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            pid_ = -1;
            return false;
        }
        return WaitFor([] { return RunCommand("pactl info"); }, std::chrono::seconds(5));
    }

    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGCONT); // a stopped server would not end
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

    std::string Socket() const { return folder_ + "/native"; }
    pid_t Pid() const { return pid_; }

    // Stops the server (SIGSTOP) and waits until it is stopped; false when it does not stop.
    bool Freeze() const {
        return pid_ > 0 && kill(pid_, SIGSTOP) == 0 &&
               WaitFor([this] { return Stopped(); }, std::chrono::seconds(20));
    }
    bool Stopped() const {
        std::string stat;
        std::FILE* file = std::fopen(("/proc/" + std::to_string(pid_) + "/stat").c_str(), "r");
        if (file == nullptr) {
            return false;
        }
        char buffer[512];
        stat.assign(buffer, std::fread(buffer, 1, sizeof buffer, file));
        std::fclose(file);
        const auto close = stat.rfind(')');
        return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'T';
    }

  private:
    std::string folder_;
    pid_t pid_ = -1;
};

} // namespace mediatest

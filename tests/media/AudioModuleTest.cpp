// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the sound module: the player takes it from beside the running program and from nowhere else, and a
// missing or unusable module is a MediaError, not a crash. Each case lays out a folder with a probe program
// (tests/media/ModuleProbe.cpp) and runs it there, as the game's first cue would.
#include "WorkingDirectory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1; // exit status, or -1 when the probe did not exit normally (a crash)
    std::string output;
};

// Runs command with the shell in the working directory; collects standard output and error together.
Outcome RunProbe(const std::string& command) {
    Outcome outcome;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return outcome;
    }
    char buffer[4096];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        outcome.output.append(buffer, n);
    }
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

const std::string kModuleFile = KORVELAN_AUDIO_MODULE_FILE;

void Place(const fs::path& from, const fs::path& folder, const std::string& name) {
    fs::create_directories(folder);
    fs::copy_file(from, folder / name, fs::copy_options::overwrite_existing);
}

struct Layout {
    const char* name;
    std::function<void()> arrange; // lays out the working directory; the probe is always bin/probe
    const char* command;           // run from the working directory
    int status;                    // the probe's: 0 opened, 3 MediaError
    std::string output;            // what its output must contain
};

void PrintTo(const Layout& layout, std::ostream* os) {
    *os << layout.name;
}

class SoundModuleLoading : public ::testing::TestWithParam<Layout> {};

TEST_P(SoundModuleLoading, TakesTheModuleFromBesideTheProgramOnly) {
    testsupport::WorkingDirectory wd;
    Place(KORVELAN_SOUND_DIR "/p.wav", "sound", "p.wav");
    Place(KORVELAN_MODULE_PROBE, "bin", "probe");
    fs::permissions("bin/probe", fs::perms::owner_exec, fs::perm_options::add);
    GetParam().arrange();

    const Outcome outcome = RunProbe(GetParam().command);
    EXPECT_EQ(outcome.status, GetParam().status) << outcome.output;
    EXPECT_NE(outcome.output.find(GetParam().output), std::string::npos) << outcome.output;
    if (GetParam().status == 0) {
        // The file was decoded for real: p.wav holds a fraction of a second of audio at least.
        EXPECT_GT(std::stoll(outcome.output.substr(outcome.output.find("opened ") + 7)), 1000)
            << outcome.output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SoundModuleLoading,
    ::testing::Values(
        Layout{"ModuleBesideTheProgram", [] { Place(KORVELAN_AUDIO_MODULE, "bin", kModuleFile); },
               "bin/probe 'sound\\p.wav'", 0, "opened "},
        // The kernel's path of the program counts, not the name it was started by.
        Layout{"ProgramStartedThroughALinkElsewhere",
               [] {
                   Place(KORVELAN_AUDIO_MODULE, "bin", kModuleFile);
                   fs::create_directory("link");
                   fs::create_symlink("../bin/probe", "link/probe");
               },
               "link/probe 'sound\\p.wav'", 0, "opened "},
        // Modules offered by whoever starts the program: in the working directory, on the library search
        // path, and beside the link it is started by. None of them is loaded.
        Layout{"ModulesOfferedByTheCallerAreIgnored",
               [] {
                   Place(KORVELAN_AUDIO_MODULE, ".", kModuleFile);
                   Place(KORVELAN_AUDIO_MODULE, "lib", kModuleFile);
                   Place(KORVELAN_AUDIO_MODULE, "link", kModuleFile);
                   fs::create_symlink("../bin/probe", "link/probe");
               },
               "LD_LIBRARY_PATH=\"$PWD/lib:$PWD\" link/probe 'sound\\p.wav'", 3,
               std::string("/bin/") + KORVELAN_AUDIO_MODULE_FILE + ": cannot open shared object file"},
        Layout{"NotALibrary", [] { testsupport::WriteFile("bin/" + kModuleFile, std::string(4096, 'x')); },
               "bin/probe 'sound\\p.wav'", 3, "error: The sound module could not be loaded: "},
        Layout{"LibraryWithoutTheEntryPoint",
               [] { Place(KORVELAN_MODULE_WITHOUT_ENTRY, "bin", kModuleFile); }, "bin/probe 'sound\\p.wav'",
               3, "is not usable: it has no korvelan_audio_machinery."},
        Layout{"ModuleOfAnotherBuild", [] { Place(KORVELAN_MODULE_OF_OTHER_VERSION, "bin", kModuleFile); },
               "bin/probe 'sound\\p.wav'", 3, "belongs to another build of the program."}));

} // namespace

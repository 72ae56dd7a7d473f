// SPDX-License-Identifier: GPL-3.0-or-later
// The program closed while its cues play, 200 times over (50 under the sanitizers, whose starts take several
// times longer): it ends by returning from main, tearing down the windows and the players while the output
// still mixes, and must exit with status 0 and say nothing every time. Each run is the probe
// tests/media/CueAtExit.cpp in a game folder.
#include "WorkingDirectory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status = -1; // exit status, -1 when the program did not exit by itself (a crash)
    std::string output;
};

ProgramRun Start(const std::string& command) {
    ProgramRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        run.output.append(buffer, n);
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Asked a few times: a server whose queue of new connections is full refuses one for a moment.
bool ServerAnswers() {
    for (int attempt = 1; attempt <= 5; ++attempt) {
        if (std::system("pactl info >/dev/null 2>&1") == 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50 * attempt));
    }
    return false;
}

// Closes arranged to come while the main window's cue plays: each close comes 0 to 150 ms after the output
// has started that cue (three seconds long), at a different moment of its mixing each time. A close that the
// machine delayed past the cue's end proves nothing about a close during a cue: it must still exit silently
// with 0, but it is not counted, and another run takes its place.
#ifndef KORVELAN_EXIT_RUNS
#define KORVELAN_EXIT_RUNS 200
#endif

TEST(ExitWhilePlaying, TwoHundredClosesEachExitZeroWithoutAWord) {
    testsupport::WorkingDirectory wd;
    fs::copy(KORVELAN_GAMEDATA, ".", fs::copy_options::recursive);
    const bool sounding = ServerAnswers();
    // Without a server no close can come during a cue: a few runs show that the program still exits cleanly.
    const int wanted = sounding ? KORVELAN_EXIT_RUNS : 10;
    std::mt19937 random(14);
    std::uniform_int_distribution<int> delayMs(0, 150);
    int arranged = 0;
    int runs = 0;
    std::string late; // the delays of the closes that came when the cue had ended
    for (; arranged < wanted && runs < 2 * wanted; ++runs) {
        const int delay = delayMs(random);
        const ProgramRun run = Start(std::string(KORVELAN_CUE_AT_EXIT) + " " + std::to_string(delay));
        ASSERT_EQ(run.status, 0) << "run " << runs << " closed after " << delay << " ms:\n" << run.output;
        // Without a sound server the program's one note about it is all it may say.
        std::string output = run.output;
        const std::string note = "No sound device or sound server answers: the game plays without sound.\n";
        if (!sounding && output.rfind(note, 0) == 0) {
            output.erase(0, note.size());
        }
        if (output == "closed while playing\n") {
            ++arranged;
        } else {
            late += ' '; // not " " + ...: GCC 12 at -O3 wrongly reports -Wrestrict for that
            late += std::to_string(delay);
            ASSERT_EQ(output, "") << "run " << runs;
        }
    }
    // The register was written by the close, as at every end of the game.
    EXPECT_TRUE(fs::exists("Number.txt") || fs::exists("number.txt"));
    if (sounding) {
        EXPECT_EQ(arranged, wanted) << "closes during the cue in " << runs
                                    << " runs; the others came after it (ms):" << late;
    }
}

} // namespace

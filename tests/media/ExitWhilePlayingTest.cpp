// SPDX-License-Identifier: GPL-3.0-or-later
// The program closed while its cues play, 200 times over: it ends by returning from main, tearing down the
// windows, the players and the sound output while the output still mixes, and must exit with status 0 and say
// nothing every time. Each run is the probe tests/media/CueAtExit.cpp in a game folder.
#include "WorkingDirectory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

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

bool ServerAnswers() {
    return std::system("pactl info >/dev/null 2>&1") == 0;
}

TEST(ExitWhilePlaying, TwoHundredClosesEachExitZeroWithoutAWord) {
    testsupport::WorkingDirectory wd;
    fs::copy(KORVELAN_GAMEDATA, ".", fs::copy_options::recursive);
    const bool sounding = ServerAnswers();
    std::mt19937 random(14);
    std::uniform_int_distribution<int> delayMs(0, 150);
    int playing = 0;
    std::string silentCloses; // the delays of the closes that came when no cue played
    for (int i = 0; i < 200; ++i) {
        const int delay = delayMs(random);
        const ProgramRun run = Start(std::string(KORVELAN_CUE_AT_EXIT) + " " + std::to_string(delay));
        ASSERT_EQ(run.status, 0) << "run " << i << " closed after " << delay << " ms:\n" << run.output;
        // Without a sound server the program's one note about it is all it may say.
        std::string output = run.output;
        const std::string note = "No sound device or sound server answers: the game plays without sound.\n";
        if (!sounding && output.rfind(note, 0) == 0) {
            output.erase(0, note.size());
        }
        if (output == "closed while playing\n") {
            ++playing;
        } else {
            silentCloses += ' '; // not " " + ...: GCC 12 at -O3 wrongly reports -Wrestrict for that
            silentCloses += std::to_string(delay);
            ASSERT_EQ(output, "") << "run " << i;
        }
    }
    // The register was written by the close, as at every end of the game.
    EXPECT_TRUE(fs::exists("Number.txt") || fs::exists("number.txt"));
    if (sounding) {
        EXPECT_EQ(playing, 200)
            << "with a sound server, every close came while the cue played; not after (ms):" << silentCloses;
    }
}

} // namespace

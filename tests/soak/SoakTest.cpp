// SPDX-License-Identifier: GPL-3.0-or-later
// Thousands of games played headless by a seeded random player that presses everything in every phase: new
// game and take the money at any moment, lifelines whenever, choices while nothing may be chosen, clicks into
// the open phone and audience windows, and the virtual clock moved on by random steps, also while the name
// prompt is open. After every event the test checks what must always hold.
#include "GameHarness.h"
#include "quizdata/IntegerSyntax.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVELAN_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KORVELAN_SOAK_ASAN 1
#endif
#ifdef KORVELAN_SOAK_ASAN
// From the AddressSanitizer runtime, whose allocator replaces malloc's bookkeeping (not every compiler ships
// the header that declares it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace gametest {
namespace {

using game::TimerId;

constexpr int kDefaultGames = 10000;
// A game that has not ended after this many events is abandoned by a new game (the player walks away).
constexpr int kMaxEventsPerGame = 600;
// Heap growth allowed between the early and the final measurement: far below what one leaked byte per event
// would add over the run.
constexpr std::size_t kHeapGrowthBound = 256 * 1024;
// No event may take this long; a draw that never ends would.
constexpr unsigned kWatchdogSeconds = 60;

std::size_t LiveHeapBytes() {
#ifdef KORVELAN_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

int GamesToPlay() {
    if (const char* text = std::getenv("KORVELAN_SOAK_GAMES")) {
        const int games = std::atoi(text);
        if (games > 0) {
            return games;
        }
    }
    return kDefaultGames;
}

extern "C" void OnWatchdog(int) {
    static const char message[] = "soak: an event did not return in time (a draw that never ends?)\n";
    (void)!write(2, message, sizeof message - 1);
    _exit(3);
}

enum class Move {
    ChooseRight,
    ChooseAny,
    Wait,
    WaitForNext,
    TakeMoney,
    NewGame,
    FiftyFifty,
    Phone,
    Audience,
    ClickIntoPhone,
    ClickIntoAudience,
};

struct Weighted {
    Move move;
    int weight;
};

// Two kinds of player. The steady one mostly answers and waits, so that many games reach the late questions
// and the win; the restless one presses anything at any moment, new game and take the money included.
constexpr Weighted kSteady[] = {
    {Move::ChooseRight, 50},
    {Move::ChooseAny, 1},
    {Move::Wait, 30},
    {Move::WaitForNext, 10},
    {Move::TakeMoney, 0},
    {Move::NewGame, 0},
    {Move::FiftyFifty, 1},
    {Move::Phone, 1},
    {Move::Audience, 1},
    {Move::ClickIntoPhone, 1},
    {Move::ClickIntoAudience, 1},
};
constexpr Weighted kRestless[] = {
    {Move::ChooseRight, 30},
    {Move::ChooseAny, 10},
    {Move::Wait, 30},
    {Move::WaitForNext, 8},
    {Move::TakeMoney, 3},
    {Move::NewGame, 2},
    {Move::FiftyFifty, 4},
    {Move::Phone, 3},
    {Move::Audience, 3},
    {Move::ClickIntoPhone, 2},
    {Move::ClickIntoAudience, 2},
};
constexpr int kSteadyShare = 60; // per cent of the games

// The names a player types: empty (nothing recorded), the default, Latin and Georgian ones, a long one, and
// one with line-end bytes that must not break the table's lines.
const std::vector<std::string> kNames = {
    "", "Name", "nino", "\xCD\xC8\xCD\xCE", std::string(300, 'x'), "two\r\nlines", "tab\there",
};

struct Totals {
    int games = 0;
    int wins = 0;
    int lost = 0;
    int moneyTaken = 0;
    int abandoned = 0;
    int prompts = 0;
    int registerClears = 0;
    int tierRestarts = 0;
    long events = 0;
};

class Soak : public GameHarness {
  protected:
    Soak() : model_(quizdata::QuestionPool::BankSize + 1, false) {}

    // The bank index of a fixture question from the text ShowQuestion put on the board ("Q<n>").
    static int IndexOfShown(const std::string& call) {
        static const std::string prefix = "ShowQuestion Q";
        return std::stoi(call.substr(prefix.size()));
    }

    static std::pair<int, int> TierRange(int tier) {
        if (tier == 1) {
            return {1, kTier1};
        }
        if (tier == 2) {
            return {kTier1 + 1, kTier1 + kTier2};
        }
        return {kTier1 + kTier2 + 1, kTier1 + kTier2 + kTier3};
    }

    static int TierForLevel(int level) { return level <= 5 ? 1 : level <= 10 ? 2 : 3; }

    bool AnyGameTimerRuns() const {
        return timers.Runs(TimerId::RightBlink) || timers.Runs(TimerId::WrongBlink) ||
               timers.Runs(TimerId::Suspense) || timers.Runs(TimerId::NextQuestion);
    }

    bool GameOver() const {
        if (flow.CurrentPhase() == game::Phase::Won) {
            return windows.winShows > winShowsAtStart_; // the win window has come up (once)
        }
        return S().SelectedAnswer != 0 && !AnyGameTimerRuns();
    }

    void Play(Move move, std::mt19937& player) {
        switch (move) {
        case Move::ChooseRight:
            Choose(Correct() >= 1 && Correct() <= 4 ? Correct() : 1);
            break;
        case Move::ChooseAny:
            Choose(static_cast<int>(player() % 4) + 1);
            break;
        case Move::Wait:
            Advance(static_cast<std::int64_t>(player() % 2000));
            break;
        case Move::WaitForNext:
            Advance(3500 + static_cast<std::int64_t>(player() % 500));
            break;
        case Move::TakeMoney:
            flow.TakeMoney();
            break;
        case Move::NewGame:
            NewGame();
            break;
        case Move::FiftyFifty:
            flow.UseLifeline(game::Lifeline::FiftyFifty);
            break;
        case Move::Phone:
            flow.UseLifeline(game::Lifeline::Phone);
            break;
        case Move::Audience:
            flow.UseLifeline(game::Lifeline::Audience);
            break;
        case Move::ClickIntoPhone:
            if (windows.phoneOpen) { // a closed window takes no click
                phone.WindowActivated();
            }
            break;
        case Move::ClickIntoAudience:
            if (windows.audienceOpen) {
                poll.WindowActivated();
            }
            break;
        }
    }

    // The register as the rules keep it, replayed from the questions the board was shown: marks, count, and
    // the two ways marks go away (the new game's clear, and a tier whose every question is marked starting
    // over). Fails when a question comes a second time while its mark stands.
    void ReplayDraws(std::size_t mark, const std::string& where) {
        for (const auto& call : log.CallsSince(mark, "ShowQuestion ")) {
            const int n = IndexOfShown(call.what);
            const auto [first, last] = TierRange(TierOf(n));
            if (std::all_of(model_.begin() + first, model_.begin() + last + 1,
                            [](bool used) { return used; })) {
                std::fill(model_.begin() + first, model_.begin() + last + 1, false);
                modelCount_ = std::max(0, modelCount_ - (last - first + 1));
                ++totals_.tierRestarts;
            }
            ASSERT_FALSE(model_[static_cast<std::size_t>(n)])
                << "question " << n << " came twice between two clears of the register (" << where << ")";
            model_[static_cast<std::size_t>(n)] = true;
            ++modelCount_;
        }
        ASSERT_TRUE(model_ == pool.UsedFlags)
            << "the register's marks differ from the questions asked (" << where << ")";
        ASSERT_EQ(modelCount_, pool.UsedCount) << where;
    }

    // "results.txt" holds exactly ten entries of two CR LF lines, levels 0 to 15 in falling order, and no
    // rank holds a lower level than it did before: recording a result only ever pushes a better one in.
    void CheckResults(const std::string& where) {
        const std::string text = testsupport::ReadFile("results.txt");
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
            lines.push_back(text.substr(start, end - start));
        }
        ASSERT_EQ(start, text.size()) << "bytes after the last line end (" << where << ")";
        ASSERT_EQ(lines.size(), 20u) << where;
        std::array<int, 10> levels{};
        for (std::size_t k = 0; k < levels.size(); ++k) {
            std::int32_t level = -1;
            ASSERT_TRUE(quizdata::ParseInteger(lines[2 * k], level)) << lines[2 * k] << " (" << where << ")";
            ASSERT_GE(level, 0) << where;
            ASSERT_LE(level, 15) << where;
            if (k > 0) {
                ASSERT_LE(level, levels[k - 1])
                    << "entry " << k << " ranks above a lower one (" << where << ")";
            }
            ASSERT_GE(level, rankedLevels_[k]) << "rank " << k << " lost its level (" << where << ")";
            levels[k] = level;
        }
        rankedLevels_ = levels;
        resultsStamp_ = ResultsStamp();
    }

    // What changes with every write of "results.txt": it is replaced by a new file renamed into place, so its
    // inode and change time move on, and usually its size and modification time.
    static std::string ResultsStamp() {
        struct stat st {};
        if (stat("results.txt", &st) != 0) {
            return "missing";
        }
        return std::to_string(st.st_ino) + " " + std::to_string(st.st_size) + " " +
               std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
               std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec);
    }

    // What holds after any event whatever the phase.
    void CheckState(const std::string& where) {
        ASSERT_TRUE(clock.errors.empty())
            << "a tick raised: " << clock.errors.front() << " (" << where << ")";
        ASSERT_LE(S().Level, 15) << where;
        ASSERT_LE(S().SelectedAnswer, game::MoneyTaken) << where;
        ASSERT_LE(S().BlinkTicks, 10) << where;
        ASSERT_LE(S().BlinkPhase, 1) << where;
        if (!board.questionText.empty() && !(S().SelectedAnswer != 0 && !AnyGameTimerRuns())) {
            // In play, the board shows the current question, drawn from the tier of the level (a lost game
            // keeps its question while Level falls back).
            ASSERT_EQ(board.questionText, "Q" + std::to_string(S().CurrentQuestion)) << where;
            ASSERT_EQ(TierOf(S().CurrentQuestion), TierForLevel(S().Level)) << where;
        }
        if (windows.audienceShows > 0) {
            int total = 0;
            for (int n = 1; n <= 4; ++n) {
                total += poll.Votes(n);
            }
            ASSERT_EQ(total, 100) << where;
        }
        ASSERT_LE(windows.prompts - promptsAtStart_, 1)
            << "more than one name asked in a game (" << where << ")";
    }

    // One event by the player, then every check. Returns false when a check failed.
    bool Step(Move move, std::mt19937& player, int game, int event) {
        if (windows.names.empty()) {
            windows.names.push_back(kNames[player() % kNames.size()]);
        }
        // The rule that clears the register at a new game acts before its draw.
        if (move == Move::NewGame && pool.RegisterRunsLow()) {
            std::fill(model_.begin(), model_.end(), false);
            modelCount_ = 0;
            ++totals_.registerClears;
        }
        const std::size_t mark = log.Mark();
        const int promptsBefore = windows.prompts;
        const std::string where = "game " + std::to_string(game) + ", event " + std::to_string(event) +
                                  ", move " + std::to_string(static_cast<int>(move));
        try {
            Play(move, player);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "a handler raised: " << e.what() << " (" << where << ")";
            return false;
        }
        ++totals_.events;
        ReplayDraws(mark, where);
        if (!HasFatalFailure()) {
            CheckState(where);
        }
        // The table is read again after a write only: after a name was asked (the one way the game records),
        // or whenever the file changed all the same.
        if (!HasFatalFailure() && (windows.prompts != promptsBefore || ResultsStamp() != resultsStamp_)) {
            CheckResults(where);
        }
        return !HasFatalFailure();
    }

    // Starts a new game and plays it to its end (or abandons it). Returns false when a check failed.
    bool PlayOneGame(std::mt19937& player, int game) {
        // What the board logged for earlier games is of no further use; keep the run's memory flat.
        log.calls.clear();
        cues.mainSounds.clear();
        cues.audienceSounds.clear();
        promptsAtStart_ = windows.prompts;
        winShowsAtStart_ = windows.winShows;
        if (!Step(Move::NewGame, player, game, 0)) {
            return false;
        }
        ++totals_.games;
        const auto& moves = player() % 100 < kSteadyShare ? kSteady : kRestless;
        int total = 0;
        for (const auto& w : moves) {
            total += w.weight;
        }
        for (int event = 1; event <= kMaxEventsPerGame; ++event) {
            int pick = static_cast<int>(player() % static_cast<unsigned>(total));
            Move move = moves[0].move;
            for (const auto& w : moves) {
                if (pick < w.weight) {
                    move = w.move;
                    break;
                }
                pick -= w.weight;
            }
            if (move == Move::NewGame) {
                ++totals_.abandoned; // the next game starts with this press
                return true;
            }
            if (!Step(move, player, game, event)) {
                return false;
            }
            if (GameOver()) {
                if (S().SelectedAnswer == game::MoneyTaken) {
                    ++totals_.moneyTaken;
                } else if (flow.CurrentPhase() == game::Phase::Won) {
                    ++totals_.wins;
                } else {
                    ++totals_.lost;
                }
                return true;
            }
        }
        ++totals_.abandoned;
        return true;
    }

    std::vector<bool> model_;
    std::int32_t modelCount_ = 0;
    std::array<int, 10> rankedLevels_{};
    std::string resultsStamp_;
    int promptsAtStart_ = 0;
    int winShowsAtStart_ = 0;
    Totals totals_;
};

TEST_F(Soak, ThousandsOfGamesInAnyOrderKeepEveryRule) {
    const int games = GamesToPlay();
    std::signal(SIGALRM, OnWatchdog);
    std::mt19937 player(7);
    windows.duringPrompt = [&] {
        // Timers go on ticking while the prompt is open.
        if (player() % 2 == 0) {
            Advance(static_cast<std::int64_t>(player() % 3000));
        }
    };
    Start();
    ASSERT_NO_FATAL_FAILURE(CheckResults("start"));

    const int earlyMark = std::max(1, std::min(1000, games / 10));
    std::size_t heapEarly = 0;
    const auto began = std::chrono::steady_clock::now();
    for (int game = 1; game <= games; ++game) {
        alarm(kWatchdogSeconds);
        ASSERT_TRUE(PlayOneGame(player, game));
        if (game == earlyMark) {
            heapEarly = LiveHeapBytes();
        }
    }
    alarm(0);
    ASSERT_NO_FATAL_FAILURE(CheckResults("end"));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const std::size_t heapLate = LiveHeapBytes();

    // The walk must have reached every ending, or it proves little.
    EXPECT_GT(totals_.wins, 0);
    EXPECT_GT(totals_.lost, 0);
    EXPECT_GT(totals_.moneyTaken, 0);
    EXPECT_GT(totals_.registerClears, 0);
    const std::size_t growth = heapLate > heapEarly ? heapLate - heapEarly : 0;
    EXPECT_LT(growth, kHeapGrowthBound) << "live heap after game " << earlyMark << ": " << heapEarly
                                        << " bytes, after game " << games << ": " << heapLate;

    const double perSecond = seconds > 0 ? totals_.games / seconds : 0;
    RecordProperty("games", totals_.games);
    RecordProperty("games_per_second", static_cast<int>(perSecond));
    RecordProperty("heap_growth_bytes", static_cast<int>(growth));
    std::ostringstream report;
    report << "soak: " << totals_.games << " games, " << totals_.events << " events in " << seconds
           << " s: " << static_cast<long>(perSecond) << " games/s; won " << totals_.wins << ", lost "
           << totals_.lost << ", money taken " << totals_.moneyTaken << ", abandoned " << totals_.abandoned
           << "; " << windows.prompts << " names asked, " << totals_.registerClears << " register clears, "
           << totals_.tierRestarts << " tier restarts; live heap " << heapEarly << " -> " << heapLate
           << " bytes\n";
    std::cout << report.str();
}

} // namespace
} // namespace gametest

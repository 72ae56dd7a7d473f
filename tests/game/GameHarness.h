// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CallLog.h"
#include "FakeBoard.h"
#include "FakeClock.h"
#include "FakeCues.h"
#include "FakeWindows.h"
#include "VirtualTimers.h"
#include "WorkingDirectory.h"
#include "base/Random.h"
#include "game/GameFlow.h"
#include "game/Lifelines.h"
#include "quizdata/QuestionPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gametest {

// Tier sizes of the fixture pool: bank indices 1..20 tier 1, 21..40 tier 2, 41..80 tier 3.
constexpr int kTier1 = 20;
constexpr int kTier2 = 20;
constexpr int kTier3 = 40;

// Question n of the fixture: "Q<n>", answers "A<n>.1".."A<n>.4", right answer (n % 4) + 1.
inline std::string FixturePool() {
    std::string text =
        std::to_string(kTier1) + " " + std::to_string(kTier2) + " " + std::to_string(kTier3) + "\r\n";
    for (int n = 1; n <= kTier1 + kTier2 + kTier3; ++n) {
        const std::string id = std::to_string(n);
        text += "Q" + id + "\r\nA" + id + ".1\r\nA" + id + ".2\r\nA" + id + ".3\r\nA" + id + ".4\r\n" +
                std::to_string(n % 4 + 1) + "\r\n";
    }
    return text;
}

// A fresh results table: ten entries of level 0 with empty names.
inline std::string FreshResults() {
    std::string text;
    for (int k = 0; k < 10; ++k) {
        text += "0\r\n\r\n";
    }
    return text;
}

struct Result {
    int level;
    std::string name;
    bool operator==(const Result&) const = default;
};

// The entries of "results.txt" that are not the fresh table's (level 0, empty name), best first.
inline std::vector<Result> RecordedResults() {
    const std::string text = testsupport::ReadFile("results.txt");
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    std::vector<Result> out;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const Result r{std::stoi(lines[i]), lines[i + 1]};
        if (r.level != 0 || !r.name.empty()) {
            out.push_back(r);
        }
    }
    return out;
}

using game::Phase;

inline std::string PhaseName(Phase p) {
    static const char* names[] = {"BeforeFirstGame", "Waiting", "Suspense",   "CorrectBlink", "Pause",
                                  "WrongBlink",      "Lost",    "MoneyTaken", "Won"};
    return names[static_cast<int>(p)];
}

// A whole game without a window: the pool files in a temporary working directory, the fake board, cues and
// windows, the virtual timers wired to the handlers as the window layer wires them, and the phone and
// audience windows' logic activated when they are shown.
class GameHarness : public ::testing::Test {
  protected:
    GameHarness() {
        testsupport::WriteFile("question.txt", FixturePool());
        testsupport::WriteFile("number.txt", "0\r\n");
        testsupport::WriteFile("results.txt", FreshResults());
        using game::TimerId;
        timers.FakeTimer(TimerId::RightBlink).handler = [this] { flow.RightBlinkTick(); };
        timers.FakeTimer(TimerId::WrongBlink).handler = [this] { flow.WrongBlinkTick(); };
        timers.FakeTimer(TimerId::Suspense).handler = [this] { flow.SuspenseOver(); };
        timers.FakeTimer(TimerId::Repaint).handler = [this] { flow.Repaint(); };
        timers.FakeTimer(TimerId::NextQuestion).handler = [this] { flow.NextQuestionDue(); };
        timers.FakeTimer(TimerId::AudienceBars).handler = [this] { poll.BarsDue(); };
        windows.onPhoneActivated = [this] { phone.WindowActivated(); };
        windows.onAudienceActivated = [this] { poll.WindowActivated(); };
    }

    const game::GameState& S() const { return flow.State(); }
    int Correct() const { return flow.CurrentQuestionRecord().Correct; }
    int Wrong() const { return Correct() % 4 + 1; }
    // The bank index range of the tier a question of the given number comes from.
    static int TierOf(int bankIndex) {
        return bankIndex <= kTier1 ? 1 : bankIndex <= kTier1 + kTier2 ? 2 : 3;
    }

    void Start() { flow.BoardShown(); }
    void NewGame() { flow.NewGame(); }
    void Choose(int k) { flow.ChooseAnswer(k); }
    void Advance(std::int64_t ms) { clock.AdvanceBy(ms); }

    // From a question waiting for its answer: the suspense and the first blink tick.
    void ChooseAndReveal(int k) {
        Choose(k);
        Advance(1500 + 80);
    }
    // From a question waiting for its answer to the next one waiting: 3500 ms after the first tick.
    void AnswerRight() {
        ChooseAndReveal(Correct());
        Advance(3500);
    }
    // From a question waiting for its answer to the end of the wrong blink (the tenth tick).
    void AnswerWrong() {
        ChooseAndReveal(Wrong());
        Advance(9 * 80);
    }
    // A started game waiting at question n.
    void PlayTo(int n) {
        Start();
        NewGame();
        while (S().Level < n) {
            AnswerRight();
        }
    }

    // Enters the phase at question n (Won: at question 15 whatever n is), and checks that the game agrees.
    void Enter(Phase phase, int n) {
        EnterWithoutCheck(phase, n);
        ASSERT_EQ(flow.CurrentPhase(), phase) << PhaseName(phase) << " at question " << n;
    }
    void EnterWithoutCheck(Phase phase, int n) {
        if (phase == Phase::BeforeFirstGame) {
            Start();
            return;
        }
        PlayTo(phase == Phase::Won ? 15 : n);
        switch (phase) {
        case Phase::Suspense:
            Choose(Correct());
            Advance(700);
            break;
        case Phase::CorrectBlink:
            ChooseAndReveal(Correct());
            Advance(2 * 80);
            break;
        case Phase::Pause:
            ChooseAndReveal(Correct());
            Advance(9 * 80 + 100);
            break;
        case Phase::WrongBlink:
            ChooseAndReveal(Wrong());
            Advance(2 * 80);
            break;
        case Phase::Lost:
            AnswerWrong();
            break;
        case Phase::MoneyTaken:
            flow.TakeMoney();
            break;
        case Phase::Won:
            ChooseAndReveal(Correct());
            break;
        default:
            break;
        }
    }

    testsupport::WorkingDirectory dir;
    quizdata::QuestionPool pool;
    base::Random random{1};
    VirtualTimers clock;
    CallLog log{clock};
    FakeBoard board{log};
    FakeCues cues{log};
    FakeWindows windows{log};
    FakeClock timers{clock, random};
    game::Host host{board, cues, windows, timers};
    game::GameFlow flow{pool, random, host};
    game::PhoneFriend phone{flow, random, windows, timers};
    game::AudiencePoll poll{flow, random, host};
};

} // namespace gametest

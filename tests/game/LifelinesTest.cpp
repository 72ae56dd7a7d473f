// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameHarness.h"
#include "game/SoundCues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>

namespace gametest {
namespace {

using game::Lifeline;
using game::TimerId;

class LifelinesTest : public GameHarness {
  protected:
    int ShownCount() const {
        return static_cast<int>(std::count_if(board.captions.begin(), board.captions.end(),
                                              [](const std::string& c) { return !c.empty(); }));
    }
    int VoteTotal() const { return std::accumulate(poll.AudienceVotes.begin(), poll.AudienceVotes.end(), 0); }
    // The wrong answer 50:50 left on the board.
    int KeptWrong() const {
        for (int n = 1; n <= 4; ++n) {
            if (n != Correct() && !board.captions[static_cast<std::size_t>(n - 1)].empty()) {
                return n;
            }
        }
        return 0;
    }
};

TEST(LetterText, NamesTheFourGeorgianLetters) {
    EXPECT_EQ(game::LetterText(1), "\xC0.");
    EXPECT_EQ(game::LetterText(2), "\xC1.");
    EXPECT_EQ(game::LetterText(3), "\xC2.");
    EXPECT_EQ(game::LetterText(4), "\xC3.");
    EXPECT_EQ(game::LetterText(0), "");
    EXPECT_EQ(game::LetterText(5), "");
}

struct WhenCase {
    Phase phase;
    Lifeline lifeline;
    bool acts;
};

class WhenALifelineActs : public LifelinesTest, public ::testing::WithParamInterface<WhenCase> {};

TEST_P(WhenALifelineActs, FollowsThePhase) {
    const WhenCase& c = GetParam();
    Enter(c.phase, 6);
    const auto captions = board.captions;
    const int reseeds = timers.reseeds;
    windows.bars = {5, 5, 5, 5};
    Lifeline icon{};
    switch (c.lifeline) {
    case Lifeline::FiftyFifty:
        icon = Lifeline::FiftyFifty;
        flow.UseLifeline(game::Lifeline::FiftyFifty);
        break;
    case Lifeline::Phone:
        icon = Lifeline::Phone;
        flow.UseLifeline(game::Lifeline::Phone);
        break;
    case Lifeline::Audience:
        icon = Lifeline::Audience;
        flow.UseLifeline(game::Lifeline::Audience);
        break;
    }
    const bool available = c.lifeline == Lifeline::FiftyFifty ? S().FiftyFiftyAvailable
                           : c.lifeline == Lifeline::Phone    ? S().PhoneAvailable
                                                              : S().AudienceAvailable;
    if (c.acts) {
        EXPECT_FALSE(available);
        EXPECT_TRUE(board.Crossed(icon));
        EXPECT_FALSE(board.HandCursor(icon));
        EXPECT_EQ(timers.reseeds, reseeds + 1);
    } else {
        EXPECT_EQ(board.Crossed(icon), c.phase == Phase::Lost);
        EXPECT_EQ(timers.reseeds, reseeds);
        EXPECT_EQ(board.captions, captions);
        EXPECT_EQ(available, c.phase == Phase::BeforeFirstGame || c.phase == Phase::CorrectBlink ||
                                 c.phase == Phase::Pause);
    }
    switch (c.lifeline) {
    case Lifeline::FiftyFifty:
        EXPECT_EQ(ShownCount(), c.acts ? 2
                                       : (c.phase == Phase::Pause || c.phase == Phase::MoneyTaken ||
                                                  c.phase == Phase::BeforeFirstGame
                                              ? 0
                                              : 4));
        break;
    case Lifeline::Phone:
        EXPECT_EQ(windows.phoneShows, c.acts ? 1 : 0);
        break;
    case Lifeline::Audience:
        EXPECT_EQ(windows.audienceShows, c.acts ? 1 : 0);
        EXPECT_EQ(windows.bars, (std::array<int, 4>{0, 0, 0, 0})) << "every click zeroes the bars";
        break;
    }
}

std::vector<WhenCase> WhenCases() {
    struct Row {
        Phase phase;
        bool fifty, phone, audience;
    };
    const Row rows[] = {
        {Phase::BeforeFirstGame, false, false, false},
        {Phase::Waiting, true, true, true},
        {Phase::Suspense, true, true, true},
        {Phase::CorrectBlink, true, false, false},
        {Phase::Pause, false, false, false},
        {Phase::WrongBlink, true, true, true},
        {Phase::Lost, false, false, false},
        {Phase::MoneyTaken, false, false, false},
        {Phase::Won, true, true, true},
    };
    std::vector<WhenCase> cases;
    for (const Row& r : rows) {
        cases.push_back({r.phase, Lifeline::FiftyFifty, r.fifty});
        cases.push_back({r.phase, Lifeline::Phone, r.phone});
        cases.push_back({r.phase, Lifeline::Audience, r.audience});
    }
    return cases;
}

std::string WhenCaseName(const ::testing::TestParamInfo<WhenCase>& info) {
    static const char* names[] = {"FiftyFifty", "Phone", "Audience"};
    return PhaseName(info.param.phase) + names[static_cast<int>(info.param.lifeline)];
}

INSTANTIATE_TEST_SUITE_P(Phases, WhenALifelineActs, ::testing::ValuesIn(WhenCases()), WhenCaseName);

// A loss stays a loss when its result cannot be recorded: the lifelines, whose flags the failure left set,
// refuse as in any lost game, and come back with the next one.
TEST_F(LifelinesTest, ALossWhoseResultCannotBeSavedRefusesEveryLifeline) {
    PlayTo(7);
    std::filesystem::remove("results.txt");
    AnswerWrong();
    ASSERT_EQ(clock.errors.size(), 1u) << "the result was not recorded";
    ASSERT_TRUE(S().FiftyFiftyAvailable && S().PhoneAvailable && S().AudienceAvailable);
    const auto captions = board.captions;
    const int reseeds = timers.reseeds;
    windows.bars = {5, 5, 5, 5};
    const std::size_t mark = log.Mark();
    for (const Lifeline lifeline : {Lifeline::FiftyFifty, Lifeline::Phone, Lifeline::Audience}) {
        flow.UseLifeline(lifeline);
    }
    EXPECT_TRUE(log.CallsSince(mark).empty()) << log.CallsSince(mark)[0].what;
    EXPECT_EQ(board.captions, captions);
    EXPECT_EQ(ShownCount(), 4);
    EXPECT_EQ(windows.phoneShows, 0);
    EXPECT_EQ(windows.audienceShows, 0);
    EXPECT_EQ(timers.reseeds, reseeds);
    EXPECT_EQ(windows.bars, (std::array<int, 4>{0, 0, 0, 0})) << "every click zeroes the bars";
    EXPECT_TRUE(S().FiftyFiftyAvailable && S().PhoneAvailable && S().AudienceAvailable)
        << "refused, not used";

    NewGame();
    flow.UseLifeline(Lifeline::Phone);
    EXPECT_EQ(windows.phoneShows, 1);
}

TEST_F(LifelinesTest, FiftyFiftyKeepsTheCorrectAnswerAndOneOtherEachEquallyOften) {
    Start();
    constexpr int kGames = 1500;
    std::array<int, 3> keptRank{}; // which of the three wrong answers, in number order, stayed
    for (int g = 0; g < kGames; ++g) {
        NewGame();
        const int index = S().CurrentQuestion;
        const std::size_t mark = log.Mark();
        flow.UseLifeline(game::Lifeline::FiftyFifty);
        ASSERT_EQ(ShownCount(), 2);
        ASSERT_FALSE(board.captions[static_cast<std::size_t>(Correct() - 1)].empty());
        // The cue first, then exactly two captions; the question and the panels stay.
        const auto calls = log.CallsSince(mark);
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0].what, std::string("PlaySound ") + game::kFiftyFiftyCue);
        EXPECT_EQ(board.questionText, "Q" + std::to_string(index));
        const int kept = KeptWrong();
        keptRank[static_cast<std::size_t>(kept - 1 - (kept > Correct() ? 1 : 0))]++;
    }
    // Each pair expects 500; a draw that favoured any pair by a tenth would fail.
    for (const int count : keptRank) {
        EXPECT_GT(count, 440);
        EXPECT_LT(count, 560);
    }
}

TEST_F(LifelinesTest, FiftyFiftyInTheSuspenseLetsTheRevealGoOn) {
    PlayTo(2);
    const int chosen = Wrong();
    Choose(chosen);
    flow.UseLifeline(game::Lifeline::FiftyFifty);
    EXPECT_EQ(ShownCount(), 2);
    Advance(1500 + 80);
    EXPECT_EQ(S().SelectedAnswer, Correct());
    EXPECT_TRUE(timers.Runs(TimerId::WrongBlink));
}

TEST_F(LifelinesTest, FailedFiftyFiftyCueKeepsTheLifeline) {
    PlayTo(3);
    cues.failingCues = {game::kFiftyFiftyCue};
    EXPECT_THROW(flow.UseLifeline(game::Lifeline::FiftyFifty), CueError);
    EXPECT_TRUE(S().FiftyFiftyAvailable);
    EXPECT_FALSE(board.Crossed(Lifeline::FiftyFifty));
    EXPECT_TRUE(board.HandCursor(Lifeline::FiftyFifty));
    EXPECT_EQ(ShownCount(), 4);
    cues.failingCues.clear();
    flow.UseLifeline(game::Lifeline::FiftyFifty);
    EXPECT_FALSE(S().FiftyFiftyAvailable);
    EXPECT_EQ(ShownCount(), 2);
}

TEST_F(LifelinesTest, RemovedAnswersAreNeverNamedNorVotedFor) {
    PlayTo(4);
    flow.UseLifeline(game::Lifeline::FiftyFifty);
    const int kept = KeptWrong();
    std::array<int, 5> named{};
    for (int i = 0; i < 400; ++i) {
        phone.WindowActivated();
        int n = 0;
        for (int k = 1; k <= 4; ++k) {
            n = windows.phoneAnswer == game::LetterText(k) ? k : n;
        }
        ASSERT_TRUE(n == Correct() || n == kept) << "named " << n;
        named[static_cast<std::size_t>(n)]++;
    }
    EXPECT_GT(named[static_cast<std::size_t>(kept)], 150);
    EXPECT_GT(named[static_cast<std::size_t>(Correct())], 150);

    int keptVotes = 0;
    constexpr int kPolls = 200;
    for (int i = 0; i < kPolls; ++i) {
        poll.WindowActivated();
        ASSERT_EQ(VoteTotal(), 100);
        for (int k = 1; k <= 4; ++k) {
            if (k != kept && k != Correct()) {
                ASSERT_EQ(poll.Votes(k), 0);
            }
        }
        keptVotes += poll.Votes(kept);
    }
    // The one wrong answer left expects two thirds of the votes.
    EXPECT_GT(keptVotes, kPolls * 64);
    EXPECT_LT(keptVotes, kPolls * 69);
}

TEST_F(LifelinesTest, FriendIsRightAboutHalfTheTime) {
    PlayTo(3);
    constexpr int kCalls = 3000;
    std::array<int, 5> named{};
    for (int i = 0; i < kCalls; ++i) {
        phone.WindowActivated();
        for (int k = 1; k <= 4; ++k) {
            named[static_cast<std::size_t>(k)] += windows.phoneAnswer == game::LetterText(k) ? 1 : 0;
        }
    }
    EXPECT_EQ(named[1] + named[2] + named[3] + named[4], kCalls);
    // 1500 expected (sd 27); the wrong ones share the rest evenly, 500 each (sd 20).
    for (int k = 1; k <= 4; ++k) {
        if (k == Correct()) {
            EXPECT_GT(named[static_cast<std::size_t>(k)], 1380);
            EXPECT_LT(named[static_cast<std::size_t>(k)], 1620);
        } else {
            EXPECT_GT(named[static_cast<std::size_t>(k)], 420);
            EXPECT_LT(named[static_cast<std::size_t>(k)], 580);
        }
    }
}

TEST_F(LifelinesTest, AudienceGivesAThirdToTheCorrectAnswer) {
    PlayTo(3);
    constexpr int kPolls = 300;
    std::array<int, 4> votes{};
    for (int i = 0; i < kPolls; ++i) {
        poll.WindowActivated();
        ASSERT_EQ(VoteTotal(), 100);
        for (int k = 0; k < 4; ++k) {
            votes[static_cast<std::size_t>(k)] += poll.AudienceVotes[static_cast<std::size_t>(k)];
        }
    }
    // Of 30000 votes: 10000 expected for the correct answer (sd 82), 6667 for each wrong one.
    for (int k = 1; k <= 4; ++k) {
        const int v = votes[static_cast<std::size_t>(k - 1)];
        if (k == Correct()) {
            EXPECT_GT(v, 9600);
            EXPECT_LT(v, 10400);
        } else {
            EXPECT_GT(v, 6300);
            EXPECT_LT(v, 7050);
        }
    }
}

TEST_F(LifelinesTest, WithNoWrongAnswerShownEverythingGoesToTheCorrectOne) {
    Enter(Phase::Pause, 3);
    ASSERT_EQ(ShownCount(), 0);
    for (int i = 0; i < 50; ++i) {
        phone.WindowActivated();
        ASSERT_EQ(windows.phoneAnswer, game::LetterText(Correct()));
        poll.WindowActivated();
        ASSERT_EQ(poll.Votes(Correct()), 100);
    }
}

TEST_F(LifelinesTest, AudienceBarsFillOneSecondAfterTheClick) {
    PlayTo(3);
    windows.bars = {9, 9, 9, 9};
    cues.mainSounds.clear();
    const int readied = cues.readied;
    flow.UseLifeline(game::Lifeline::Audience);
    EXPECT_EQ(windows.bars, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(VoteTotal(), 100);
    EXPECT_EQ(cues.readied, readied + 1) << "readied for the votes' cue";
    Advance(999);
    EXPECT_EQ(windows.bars, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(cues.audienceSounds.empty());
    Advance(1);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(windows.bars[static_cast<std::size_t>(k - 1)], poll.Votes(k));
    }
    EXPECT_EQ(cues.audienceSounds, std::vector<std::string>{game::kAudienceCue});
    EXPECT_TRUE(cues.mainSounds.empty()) << "the audience has its own player";
    EXPECT_FALSE(timers.Runs(TimerId::AudienceBars));

    // The used icon still zeroes the bars of the open window, and they stay so until it is activated again.
    flow.UseLifeline(game::Lifeline::Audience);
    EXPECT_EQ(windows.bars, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(windows.audienceShows, 1);
    Advance(5000);
    EXPECT_EQ(windows.bars, (std::array<int, 4>{0, 0, 0, 0}));
    poll.WindowActivated();
    Advance(1000);
    EXPECT_EQ(windows.bars[0] + windows.bars[1] + windows.bars[2] + windows.bars[3], 100);
    EXPECT_EQ(cues.audienceSounds.size(), 2u);
}

TEST_F(LifelinesTest, FailedAudienceCueLeavesTheBarsEmpty) {
    PlayTo(3);
    cues.failingCues = {game::kAudienceCue};
    flow.UseLifeline(game::Lifeline::Audience);
    Advance(1000);
    EXPECT_EQ(clock.errors.size(), 1u);
    EXPECT_EQ(windows.bars, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_FALSE(timers.Runs(TimerId::AudienceBars));
    Advance(5000);
    EXPECT_EQ(clock.errors.size(), 1u);
}

TEST_F(LifelinesTest, BeforeTheFirstGameOnlyTheBarsAreZeroed) {
    Start();
    windows.bars = {1, 2, 3, 4};
    const std::size_t mark = log.Mark();
    flow.UseLifeline(game::Lifeline::FiftyFifty);
    flow.UseLifeline(game::Lifeline::Phone);
    flow.UseLifeline(game::Lifeline::Audience);
    EXPECT_TRUE(log.CallsSince(mark).empty());
    EXPECT_EQ(windows.bars, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(windows.phoneShows + windows.audienceShows + timers.reseeds, 0);
}

TEST_F(LifelinesTest, RepaintKeepsTheCrossOfAUsedLifeline) {
    PlayTo(2);
    flow.UseLifeline(game::Lifeline::Phone);
    board.RestoreLifelineIcons();
    Advance(100);
    EXPECT_TRUE(board.Crossed(Lifeline::Phone));
    EXPECT_FALSE(board.Crossed(Lifeline::FiftyFifty));
    EXPECT_FALSE(board.Crossed(Lifeline::Audience));
}

// The game keeps which answers are shown itself: the board's captions follow it and are never read back.
TEST_F(LifelinesTest, ShownAnswersAreTheGamesOwnAndTheBoardFollowsThem) {
    PlayTo(2);
    EXPECT_EQ(S().Shown, (game::ShownSet{true, true, true, true}));
    flow.UseLifeline(game::Lifeline::FiftyFifty);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(S().Shown[i], !board.captions[i].empty()) << "answer " << i + 1;
    }
    EXPECT_TRUE(S().Shown[std::size_t(Correct() - 1)]);
    EXPECT_EQ(std::count(S().Shown.begin(), S().Shown.end(), true), 2);
    // A board that lost its captions (say, a repaint gone wrong) changes nothing about what the friend sees.
    board.captions = {"x", "x", "x", "x"};
    const game::ShownSet before = S().Shown;
    flow.UseLifeline(game::Lifeline::Phone);
    EXPECT_EQ(S().Shown, before);
    EXPECT_NE(windows.phoneAnswer, "0");
    const int named = static_cast<unsigned char>(windows.phoneAnswer[0]) - 0xC0 + 1;
    EXPECT_TRUE(S().Shown[std::size_t(named - 1)]) << "the friend named a removed answer";
    // The next question shows all four again; between questions none is shown.
    AnswerRight();
    EXPECT_EQ(S().Shown, (game::ShownSet{true, true, true, true}));
    ChooseAndReveal(Correct());
    Advance(9 * 80);
    EXPECT_EQ(S().Shown, (game::ShownSet{}));
}

} // namespace
} // namespace gametest

// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameHarness.h"
#include "game/SoundCues.h"
#include "quizdata/Errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>

namespace gametest {
namespace {

using game::Lifeline;
using game::PanelLook;
using game::TimerId;

constexpr Lifeline kIcons[] = {Lifeline::FiftyFifty, Lifeline::Phone, Lifeline::Audience};

class GameFlowTest : public GameHarness {};

TEST_F(GameFlowTest, StartLoadsThePoolAndPaintsThePlainBoard) {
    Start();
    EXPECT_EQ(pool.Tier1Count, kTier1);
    EXPECT_EQ(pool.Tier3Count, kTier3);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(board.Panel(n), PanelLook::PanelPlain);
    }
    EXPECT_EQ(board.litBand, 0);
    EXPECT_FALSE(board.labelsVisible);
    EXPECT_FALSE(S().GameStarted);
    EXPECT_TRUE(S().FiftyFiftyAvailable && S().PhoneAvailable && S().AudienceAvailable);
}

TEST_F(GameFlowTest, FailedLoadLeavesTheBoardUnpainted) {
    std::filesystem::remove("question.txt");
    EXPECT_THROW(Start(), quizdata::FileError);
    EXPECT_FALSE(board.Panel(1).has_value());
    EXPECT_EQ(board.litBand, -1);
}

TEST_F(GameFlowTest, ClosingTheWinWindowClosesTheMainWindowWhichSavesTheRegister) {
    windows.onCloseMainWindow = [this] { flow.Closing(); };
    game::WinWindowLogic win(windows);
    PlayTo(3);
    win.Closing();
    EXPECT_EQ(windows.mainCloseRequests, 1);
    // Questions 1 to 3 were drawn, so three bank indices are marked.
    const std::string saved = testsupport::ReadFile("number.txt");
    EXPECT_EQ(saved.substr(0, 3), "3\r\n") << saved;
}

TEST_F(GameFlowTest, TheSecondFailedCloseAsksWhetherToQuitWithoutSaving) {
    Start();
    // Each failed close in turn: whether the player is asked, and what the window does for each answer.
    EXPECT_FALSE(flow.CloseFailed()); // the first only keeps the window open
    EXPECT_EQ(windows.quitPrompts, 0);
    windows.quitWithoutSaving = false;
    EXPECT_FALSE(flow.CloseFailed()); // asked; the player stays
    EXPECT_EQ(windows.quitPrompts, 1);
    windows.quitWithoutSaving = true;
    EXPECT_TRUE(flow.CloseFailed()); // asked again; the player quits
    EXPECT_EQ(windows.quitPrompts, 2);
}

TEST_F(GameFlowTest, WholeWonGame) {
    Start();
    NewGame();
    std::set<int> asked;
    for (int q = 1; q <= 15; ++q) {
        SCOPED_TRACE("question " + std::to_string(q));
        ASSERT_EQ(S().Level, q);
        EXPECT_EQ(TierOf(S().CurrentQuestion), q <= 5 ? 1 : q <= 10 ? 2 : 3);
        EXPECT_EQ(board.questionText, "Q" + std::to_string(S().CurrentQuestion));
        asked.insert(S().CurrentQuestion);

        cues.mainSounds.clear();
        Choose(Correct());
        EXPECT_EQ(cues.mainSounds,
                  q >= 5 ? std::vector<std::string>{game::kSuspenseCue} : std::vector<std::string>{});
        cues.mainSounds.clear();
        Advance(1500 + 80);
        if (q < 15) {
            EXPECT_EQ(cues.mainSounds,
                      std::vector<std::string>{q < 5 ? game::kRightCue : game::kBigRightCue});
            EXPECT_EQ(windows.winShows, 0);
            Advance(3500);
        } else {
            EXPECT_TRUE(cues.mainSounds.empty());
            EXPECT_EQ(windows.winShows, 1);
        }
    }
    EXPECT_EQ(asked.size(), 15u);
    // The win window comes back to the front on every later tick, and nothing else moves.
    const std::size_t mark = log.Mark();
    Advance(800);
    EXPECT_EQ(windows.winShows, 11);
    EXPECT_EQ(log.CallsSince(mark).size(), 10u);
    EXPECT_EQ(S().Level, 15);
    EXPECT_EQ(board.litBand, 15);
    EXPECT_EQ(windows.prompts, 0);
    EXPECT_TRUE(RecordedResults().empty());
    EXPECT_EQ(board.questionText, "Q" + std::to_string(S().CurrentQuestion));
}

TEST_F(GameFlowTest, NextQuestionComes3500msAfterTheFirstBlinkTick) {
    Start();
    NewGame();
    const std::int64_t chosen = clock.Now();
    const std::size_t mark = log.Mark();
    Choose(Correct());
    Advance(6000);
    const std::int64_t firstTick = chosen + 1500 + 80;

    const auto cue = log.CallsSince(mark, "PlaySound");
    ASSERT_EQ(cue.size(), 1u);
    EXPECT_EQ(cue[0].time, firstTick);
    const auto cleared = log.CallsSince(mark, "ClearQuestion");
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(cleared[0].time, firstTick + 9 * 80);
    const auto shown = log.CallsSince(mark, "ShowQuestion");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].time, firstTick + 3500);
    EXPECT_EQ(S().Level, 2);
}

TEST_F(GameFlowTest, BlinkAlternatesLooksAndEndsPlain) {
    Start();
    NewGame();
    const int k = Correct();
    const std::size_t mark = log.Mark();
    ChooseAndReveal(k);
    Advance(9 * 80);
    std::vector<std::string> looks;
    for (const auto& c : log.CallsSince(mark, "PaintAnswerPanel")) {
        looks.push_back(c.what);
    }
    const std::string p = "PaintAnswerPanel " + std::to_string(k) + " ";
    std::vector<std::string> expected{p + "Chosen"};
    for (int tick = 1; tick <= 10; ++tick) {
        expected.push_back(p + (tick % 2 == 1 ? "Chosen" : "Lit"));
    }
    expected.push_back(p + "Plain");
    EXPECT_EQ(looks, expected);
    EXPECT_EQ(S().BlinkPhase, 0);
    EXPECT_EQ(S().BlinkTicks, 0);
}

struct LostCase {
    int question;
    int level;                    // Level after the loss
    std::optional<Result> result; // recorded, when a name is asked
    const char* cue;
};

class LostGame : public GameHarness, public ::testing::WithParamInterface<LostCase> {};

TEST_P(LostGame, EndsAtTheFallbackLevel) {
    const LostCase& c = GetParam();
    PlayTo(c.question);
    const int wrong = Wrong();
    const int correct = Correct();
    const int index = S().CurrentQuestion;
    windows.names = {"\xCD\xE8\xED\xEE"};
    int levelDuringPrompt = -1;
    windows.duringPrompt = [&] {
        levelDuringPrompt = S().Level;
        Advance(250); // the repaint goes on while the prompt is open
    };
    cues.mainSounds.clear();
    AnswerWrong();

    EXPECT_EQ(cues.mainSounds.back(), c.cue);
    EXPECT_EQ(S().Level, c.level);
    EXPECT_EQ(windows.prompts, c.result ? 1 : 0);
    if (c.result) {
        EXPECT_EQ(levelDuringPrompt, c.level);
        EXPECT_EQ(board.litBand, c.level) << "the repaint lights the kept band during the prompt";
        EXPECT_EQ(RecordedResults(), std::vector<Result>{*c.result});
    } else {
        EXPECT_TRUE(RecordedResults().empty());
    }
    EXPECT_FALSE(board.takeMoneyEnabled);
    for (const auto icon : kIcons) {
        EXPECT_TRUE(board.Crossed(icon));
        EXPECT_FALSE(board.HandCursor(icon));
    }
    EXPECT_FALSE(S().FiftyFiftyAvailable || S().PhoneAvailable || S().AudienceAvailable);
    EXPECT_FALSE(timers.Runs(TimerId::WrongBlink));
    EXPECT_EQ(S().SelectedAnswer, correct);
    // What stays on the board: the question, its answers, the wrong choice chosen, the right one lit at tick
    // ten.
    EXPECT_EQ(board.questionText, "Q" + std::to_string(index));
    EXPECT_EQ(board.captions[0], "A" + std::to_string(index) + ".1");
    EXPECT_EQ(board.Panel(wrong), PanelLook::PanelChosen);
    EXPECT_EQ(board.Panel(correct), PanelLook::PanelLit);
    // Nothing follows: no next question, no second prompt; the repaint lights the kept level.
    const std::size_t mark = log.Mark();
    Advance(10000);
    EXPECT_TRUE(log.CallsSince(mark, "ShowQuestion").empty());
    EXPECT_EQ(windows.prompts, c.result ? 1 : 0);
    EXPECT_EQ(board.litBand, c.level);
}

INSTANTIATE_TEST_SUITE_P(
    Questions, LostGame,
    ::testing::Values(LostCase{4, 4, std::nullopt, game::kWrongCue},
                      LostCase{5, 5, std::nullopt, game::kBigWrongCue},
                      LostCase{9, 5, Result{5, "\xCD\xE8\xED\xEE"}, game::kBigWrongCue},
                      LostCase{10, 5, Result{5, "\xCD\xE8\xED\xEE"}, game::kBigWrongCue},
                      LostCase{14, 10, Result{10, "\xCD\xE8\xED\xEE"}, game::kBigWrongCue},
                      LostCase{15, 10, Result{10, "\xCD\xE8\xED\xEE"}, game::kBigWrongCue}),
    [](const auto& paramInfo) { return "Question" + std::to_string(paramInfo.param.question); });

struct TakeMoneyCase {
    const char* name;
    void (*enter)(GameHarness&);
    int recorded; // -1: level 0, which ranks below every entry and so changes nothing
};

class TakeMoney : public GameHarness, public ::testing::WithParamInterface<TakeMoneyCase> {
  public:
    // The harness's steps, for the plain function pointers of the table.
    static void ToQuestion(GameHarness& h, int n) { static_cast<TakeMoney&>(h).PlayTo(n); }
    static void Reveal(GameHarness& h, bool right) {
        auto& t = static_cast<TakeMoney&>(h);
        t.ChooseAndReveal(right ? t.Correct() : t.Wrong());
        t.Advance(2 * 80);
    }
    static void Suspend(GameHarness& h) {
        auto& t = static_cast<TakeMoney&>(h);
        t.Choose(t.Correct());
        t.Advance(700);
    }
    static void Win(GameHarness& h) {
        auto& t = static_cast<TakeMoney&>(h);
        t.ChooseAndReveal(t.Correct());
        t.Advance(160);
    }
};

TEST_P(TakeMoney, RecordsTheLevelKeptAndEndsTheGame) {
    const TakeMoneyCase& c = GetParam();
    c.enter(*this);
    const int level = S().Level;
    ASSERT_TRUE(board.takeMoneyEnabled);
    windows.names = {"Nino"};
    windows.duringPrompt = [this] { Advance(2000); }; // nothing pending may run inside the prompt
    const int winShows = windows.winShows;
    flow.TakeMoney();

    EXPECT_EQ(windows.prompts, 1);
    const std::vector<Result> expected =
        c.recorded < 0 ? std::vector<Result>{} : std::vector<Result>{{c.recorded, "Nino"}};
    EXPECT_EQ(RecordedResults(), expected);
    EXPECT_EQ(S().Level, level);
    EXPECT_EQ(S().SelectedAnswer, 5);
    EXPECT_EQ(S().BlinkTicks, 0);
    EXPECT_FALSE(board.labelsVisible);
    EXPECT_TRUE(board.questionText.empty());
    EXPECT_FALSE(board.takeMoneyEnabled);
    EXPECT_EQ(board.litBand, 0);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(board.Panel(n), PanelLook::PanelPlain) << "no panel stays chosen or lit on the empty board";
    }
    for (const auto icon : kIcons) {
        EXPECT_FALSE(board.Crossed(icon)) << "icons look clean";
        EXPECT_FALSE(board.HandCursor(icon));
    }
    EXPECT_FALSE(S().FiftyFiftyAvailable || S().PhoneAvailable || S().AudienceAvailable);
    for (const auto id : {TimerId::RightBlink, TimerId::WrongBlink, TimerId::Suspense, TimerId::Repaint,
                          TimerId::NextQuestion}) {
        EXPECT_FALSE(timers.Runs(id));
    }
    // Nothing pending comes back: no verdict, blink, next question, win window or second prompt.
    const std::size_t mark = log.Mark();
    Advance(10000);
    EXPECT_TRUE(log.CallsSince(mark).empty());
    EXPECT_EQ(windows.winShows, winShows);
    EXPECT_EQ(windows.prompts, 1);
    EXPECT_EQ(S().Level, level);
    EXPECT_EQ(board.litBand, 0);
    // A click on the disabled button is not delivered.
    flow.TakeMoney();
    EXPECT_EQ(windows.prompts, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, TakeMoney,
    ::testing::Values(TakeMoneyCase{"Question1CorrectBlink",
                                    [](GameHarness& h) {
                                        TakeMoney::ToQuestion(h, 1);
                                        TakeMoney::Reveal(h, true);
                                    },
                                    1},
                      TakeMoneyCase{"MiddleQuestion", [](GameHarness& h) { TakeMoney::ToQuestion(h, 7); }, 6},
                      TakeMoneyCase{"Suspense",
                                    [](GameHarness& h) {
                                        TakeMoney::ToQuestion(h, 7);
                                        TakeMoney::Suspend(h);
                                    },
                                    6},
                      TakeMoneyCase{"CorrectBlink",
                                    [](GameHarness& h) {
                                        TakeMoney::ToQuestion(h, 7);
                                        TakeMoney::Reveal(h, true);
                                    },
                                    7},
                      TakeMoneyCase{"AfterTheWin",
                                    [](GameHarness& h) {
                                        TakeMoney::ToQuestion(h, 15);
                                        TakeMoney::Win(h);
                                    },
                                    15}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The wrong verdict is the player's news too: from then on the money can no longer be taken, so a wrong
// answer ends at its fallback level (nothing before question 6).
TEST_F(GameFlowTest, AWrongVerdictTakesAwayTheMoneyAtOnce) {
    for (const auto& [question, kept] :
         {std::pair{3, std::vector<Result>{}}, std::pair{8, std::vector<Result>{{5, "Nino"}}},
          std::pair{12, std::vector<Result>{{10, "Nino"}}}}) {
        testsupport::WriteFile("results.txt", FreshResults());
        PlayTo(question);
        windows.names = {"Nino"};
        Choose(Wrong());
        Advance(1499);
        if (question > 1) {
            EXPECT_TRUE(board.takeMoneyEnabled) << "still open during the suspense, question " << question;
        }
        Advance(1);
        EXPECT_FALSE(board.takeMoneyEnabled) << question;
        flow.TakeMoney();
        Advance(80);
        flow.TakeMoney();
        EXPECT_EQ(flow.CurrentPhase(), Phase::WrongBlink) << question;
        Advance(9 * 80);
        EXPECT_EQ(flow.CurrentPhase(), Phase::Lost) << question;
        EXPECT_EQ(RecordedResults(), kept) << question;
    }
}

// A blink cut off by a new game or by taking the money leaves no odd phase behind: the next wrong blink still
// ends with the right answer lit, and the next right blink starts in the chosen look.
TEST_F(GameFlowTest, ABlinkCutOffLeavesNoHalfPhaseBehind) {
    for (const bool byTakingTheMoney : {false, true}) {
        PlayTo(2);
        ChooseAndReveal(Correct());
        Advance(2 * 80); // three ticks: an odd number
        ASSERT_EQ(S().BlinkPhase, 1);
        if (byTakingTheMoney) {
            flow.TakeMoney();
        }
        NewGame();
        EXPECT_EQ(S().BlinkPhase, 0) << byTakingTheMoney;
        ChooseAndReveal(Correct());
        EXPECT_EQ(board.Panel(Correct()), PanelLook::PanelChosen) << "the first tick of a right blink";
        Advance(3500);
        ChooseAndReveal(Wrong());
        Advance(9 * 80);
        EXPECT_EQ(board.Panel(Correct()), PanelLook::PanelLit) << "the end of a wrong blink";
    }
}

// An audience poll taken less than a second before a new game does not fill the new game's bars.
TEST_F(GameFlowTest, APollJustBeforeANewGameStaysWithTheOldGame) {
    PlayTo(2);
    flow.UseLifeline(game::Lifeline::Audience);
    ASSERT_EQ(windows.audienceShows, 1);
    Advance(500);
    NewGame();
    Advance(2000);
    EXPECT_EQ(windows.bars, (std::array<int, 4>{}));
    EXPECT_TRUE(cues.audienceSounds.empty());
    // A poll of the new game fills its bars as usual.
    flow.UseLifeline(game::Lifeline::Audience);
    Advance(1000);
    EXPECT_EQ(windows.bars[0] + windows.bars[1] + windows.bars[2] + windows.bars[3], 100);
}

struct PromptCase {
    const char* name;
    bool takeMoney;                   // else a wrong answer to question 7
    std::optional<std::string> typed; // nullopt: Cancel
    std::vector<Result> recorded;
};

class NamePrompt : public GameHarness, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(NamePrompt, CancelRecordsNameAndEmptiedRecordsNothing) {
    const PromptCase& c = GetParam();
    PlayTo(7);
    if (c.typed) {
        windows.names = {*c.typed};
    }
    if (c.takeMoney) {
        flow.TakeMoney();
    } else {
        AnswerWrong();
    }
    EXPECT_EQ(windows.prompts, 1);
    EXPECT_EQ(RecordedResults(), c.recorded);
    // The rest of the handler ran either way.
    EXPECT_FALSE(board.takeMoneyEnabled);
    if (c.takeMoney) {
        EXPECT_FALSE(board.labelsVisible);
    } else {
        EXPECT_TRUE(board.Crossed(Lifeline::Audience));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, NamePrompt,
                         ::testing::Values(PromptCase{"LossCancelled", false, std::nullopt, {{5, "Name"}}},
                                           PromptCase{"LossEmptied", false, "", {}},
                                           PromptCase{"MoneyCancelled", true, std::nullopt, {{6, "Name"}}},
                                           PromptCase{"MoneyEmptied", true, "", {}}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

class PhaseTest : public GameHarness, public ::testing::WithParamInterface<Phase> {};

using RefusedChoice = PhaseTest;

TEST_P(RefusedChoice, ChangesNothing) {
    Enter(GetParam(), 6);
    const auto before = S();
    const bool suspense = timers.Runs(TimerId::Suspense);
    const auto due = timers.FakeTimer(TimerId::Suspense).Due();
    const std::size_t mark = log.Mark();
    for (int k = 1; k <= 4; ++k) {
        Choose(k);
    }
    EXPECT_TRUE(log.CallsSince(mark).empty()) << log.CallsSince(mark)[0].what;
    EXPECT_EQ(S().SelectedAnswer, before.SelectedAnswer);
    EXPECT_EQ(timers.Runs(TimerId::Suspense), suspense);
    EXPECT_EQ(timers.FakeTimer(TimerId::Suspense).Due(), due);
}

INSTANTIATE_TEST_SUITE_P(Phases, RefusedChoice,
                         ::testing::Values(Phase::BeforeFirstGame, Phase::Suspense, Phase::CorrectBlink,
                                           Phase::Pause, Phase::WrongBlink, Phase::Lost, Phase::MoneyTaken,
                                           Phase::Won),
                         [](const auto& paramInfo) { return PhaseName(paramInfo.param); });

// The first cue of a game is the reveal of question 1, a second and a half after the choice: the players are
// readied at the choice, so that the reveal sounds the moment it comes.
TEST_F(GameFlowTest, AChoiceReadiesTheCuesForTheReveal) {
    PlayTo(1);
    const int readied = cues.readied;
    flow.ChooseAnswer(2);
    EXPECT_EQ(cues.readied, readied + 1);
    EXPECT_TRUE(cues.mainSounds.empty());
    Advance(1500 + 80);
    EXPECT_EQ(cues.mainSounds.size(), 1u);
    // A choice that the game refuses readies nothing.
    flow.ChooseAnswer(3);
    EXPECT_EQ(cues.readied, readied + 1);
}

TEST_F(GameFlowTest, ChoiceWhileWaitingStartsTheSuspense) {
    PlayTo(6);
    cues.mainSounds.clear();
    flow.ChooseAnswer(3);
    EXPECT_EQ(S().SelectedAnswer, 3);
    EXPECT_EQ(board.Panel(3), PanelLook::PanelChosen);
    EXPECT_TRUE(timers.Runs(TimerId::Suspense));
    EXPECT_EQ(cues.mainSounds, std::vector<std::string>{game::kSuspenseCue});
}

using NewGameIn = PhaseTest;

TEST_P(NewGameIn, StartsAFreshGameThatNothingOldReaches) {
    Enter(GetParam(), 6);
    const auto results = RecordedResults();
    const int prompts = windows.prompts;
    const int reseeds = timers.reseeds;
    NewGame();
    const int index = S().CurrentQuestion;
    EXPECT_EQ(timers.reseeds, reseeds + 1);
    EXPECT_EQ(TierOf(index), 1);
    EXPECT_EQ(S().Level, 1);
    EXPECT_EQ(S().SelectedAnswer, 0);
    EXPECT_EQ(S().BlinkTicks, 0);
    EXPECT_EQ(S().BlinkPhase, 0);
    EXPECT_TRUE(S().GameStarted);
    for (const auto id :
         {TimerId::RightBlink, TimerId::WrongBlink, TimerId::Suspense, TimerId::NextQuestion}) {
        EXPECT_FALSE(timers.Runs(id));
    }
    EXPECT_TRUE(timers.Runs(TimerId::Repaint));
    EXPECT_TRUE(board.labelsVisible);
    EXPECT_FALSE(board.takeMoneyEnabled);
    EXPECT_EQ(board.litBand, 1);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(board.Panel(n), PanelLook::PanelPlain);
    }
    for (const auto icon : kIcons) {
        EXPECT_FALSE(board.Crossed(icon));
        EXPECT_TRUE(board.HandCursor(icon));
    }
    EXPECT_TRUE(S().FiftyFiftyAvailable && S().PhoneAvailable && S().AudienceAvailable);

    const std::size_t mark = log.Mark();
    Advance(10000);
    EXPECT_TRUE(log.CallsSince(mark).empty()) << log.CallsSince(mark)[0].what;
    EXPECT_EQ(S().CurrentQuestion, index);
    EXPECT_EQ(board.questionText, "Q" + std::to_string(index));
    EXPECT_EQ(windows.prompts, prompts);
    EXPECT_EQ(RecordedResults(), results);
    EXPECT_EQ(board.litBand, 1);

    // The first answer of the new game gets a whole blink: its cue at the first tick, the level-up at the
    // tenth.
    cues.mainSounds.clear();
    ChooseAndReveal(Correct());
    EXPECT_EQ(cues.mainSounds, std::vector<std::string>{game::kRightCue});
    Advance(8 * 80);
    EXPECT_EQ(S().Level, 1);
    Advance(80);
    EXPECT_EQ(S().Level, 2);
}

INSTANTIATE_TEST_SUITE_P(Phases, NewGameIn,
                         ::testing::Values(Phase::Waiting, Phase::Suspense, Phase::CorrectBlink, Phase::Pause,
                                           Phase::WrongBlink, Phase::Lost, Phase::MoneyTaken, Phase::Won),
                         [](const auto& paramInfo) { return PhaseName(paramInfo.param); });

struct FailedCueCase {
    int question;
    bool right;
    const char* cue;
};

class FailedBlinkCue : public GameHarness, public ::testing::WithParamInterface<FailedCueCase> {};

TEST_P(FailedBlinkCue, IsReportedOnceAndTheBlinkGoesOn) {
    const FailedCueCase& c = GetParam();
    PlayTo(c.question);
    cues.failingCues = {c.cue};
    const int chosen = c.right ? Correct() : Wrong();
    const std::size_t mark = log.Mark();
    ChooseAndReveal(chosen);
    EXPECT_EQ(clock.errors.size(), 1u);
    EXPECT_EQ(S().BlinkTicks, 1);
    EXPECT_EQ(board.Panel(c.right ? chosen : Correct()),
              c.right ? PanelLook::PanelChosen : PanelLook::PanelPlain);
    Advance(9 * 80);
    EXPECT_EQ(clock.errors.size(), 1u);
    EXPECT_EQ(log.CallsSince(mark, "PlaySound " + std::string(c.cue)).size(), 1u);
    EXPECT_EQ(S().BlinkTicks, 0);
    if (c.right) {
        EXPECT_EQ(S().Level, c.question + 1);
        Advance(3500);
        EXPECT_EQ(board.questionText, "Q" + std::to_string(S().CurrentQuestion));
    } else {
        EXPECT_EQ(S().Level, c.question > 5 ? 5 : c.question);
        EXPECT_TRUE(board.Crossed(Lifeline::FiftyFifty));
        EXPECT_FALSE(board.takeMoneyEnabled);
    }
}

INSTANTIATE_TEST_SUITE_P(Cues, FailedBlinkCue,
                         ::testing::Values(FailedCueCase{2, true, game::kRightCue},
                                           FailedCueCase{6, true, game::kBigRightCue},
                                           FailedCueCase{2, false, game::kWrongCue},
                                           FailedCueCase{7, false, game::kBigWrongCue}),
                         [](const auto& paramInfo) {
                             return std::string(paramInfo.param.right ? "Right" : "Wrong") +
                                    std::to_string(paramInfo.param.question);
                         });

TEST_F(GameFlowTest, FailedSuspenseCueLeavesTheChoiceUnderWay) {
    PlayTo(5);
    cues.failingCues = {game::kSuspenseCue};
    EXPECT_THROW(Choose(Correct()), CueError);
    EXPECT_TRUE(timers.Runs(TimerId::Suspense));
    Advance(1580 + 720);
    EXPECT_EQ(S().Level, 6);
}

TEST_F(GameFlowTest, FailedRecordLeavesTheLifelinesAndAsksNoSecondName) {
    PlayTo(7);
    std::filesystem::remove("results.txt");
    AnswerWrong();
    ASSERT_EQ(clock.errors.size(), 1u);
    EXPECT_EQ(clock.errors[0], quizdata::FileError::MessageFor(2));
    EXPECT_EQ(S().Level, 5);
    EXPECT_FALSE(board.takeMoneyEnabled) << "taken away at the wrong verdict";
    EXPECT_TRUE(S().FiftyFiftyAvailable && S().PhoneAvailable && S().AudienceAvailable);
    EXPECT_FALSE(board.Crossed(Lifeline::FiftyFifty));
    EXPECT_FALSE(timers.Runs(TimerId::WrongBlink));

    // The lost game offers no second way to a name: the money cannot be taken after the wrong verdict.
    flow.TakeMoney();
    EXPECT_EQ(windows.prompts, 1);
    EXPECT_FALSE(std::filesystem::exists("results.txt"));
    EXPECT_EQ(flow.CurrentPhase(), Phase::Lost);
}

TEST_F(GameFlowTest, FailedRecordOnTakingTheMoneyLeavesTheGameAsItWas) {
    PlayTo(7);
    std::filesystem::remove("results.txt");
    EXPECT_THROW(flow.TakeMoney(), quizdata::FileError);
    EXPECT_EQ(S().SelectedAnswer, 0);
    EXPECT_TRUE(board.labelsVisible);
    EXPECT_EQ(board.questionText, "Q" + std::to_string(S().CurrentQuestion));
    EXPECT_TRUE(S().FiftyFiftyAvailable);
    // The game goes on: the question can still be answered.
    AnswerRight();
    EXPECT_EQ(S().Level, 8);
}

TEST_F(GameFlowTest, UnanswerableQuestionEndsTheGameAsLost) {
    // A right-answer number of 0 must not reopen the lost question to choices.
    PlayTo(15);
    pool.QuestionBank[static_cast<std::size_t>(S().CurrentQuestion)].Correct = 0;
    windows.names = {"Nino", "Nino"};
    AnswerWrong();
    EXPECT_EQ(S().Level, 10);
    EXPECT_NE(S().SelectedAnswer, 0);
    Choose(1);
    EXPECT_FALSE(timers.Runs(TimerId::Suspense));
    flow.TakeMoney(); // disabled after the loss
    EXPECT_EQ(windows.prompts, 1);
    EXPECT_EQ(RecordedResults(), (std::vector<Result>{{10, "Nino"}}));
}

TEST_F(GameFlowTest, FailedRecordDuringThePendingStepsLetsTheGameGoOn) {
    struct Case {
        const char* phase;
        int wait; // ms after the choice at which the money is taken
    };
    const Case cases[] = {
        {"suspense", 700}, {"right-answer blink", 1580 + 160}, {"pause", 1580 + 9 * 80 + 500}};
    for (const Case& c : cases) {
        PlayTo(4);
        Choose(Correct());
        Advance(c.wait);
        std::filesystem::rename("results.txt", "results.away");
        windows.names = {"Nino"};
        EXPECT_THROW(flow.TakeMoney(), quizdata::FileError) << c.phase;
        std::filesystem::rename("results.away", "results.txt");
        // What was pending runs again: question 4 is judged right and question 5 arrives.
        Advance(1580 + 3500 + 100);
        EXPECT_EQ(S().Level, 5) << c.phase;
        EXPECT_FALSE(board.questionText.empty()) << c.phase;
        // Taking the money now asks for the name again and records it.
        const int promptsBefore = windows.prompts;
        windows.names = {"Nino"};
        flow.TakeMoney();
        EXPECT_EQ(windows.prompts, promptsBefore + 1) << c.phase;
        ASSERT_FALSE(RecordedResults().empty()) << c.phase;
        EXPECT_EQ(RecordedResults().front(), (Result{4, "Nino"})) << c.phase;
        testsupport::WriteFile("results.txt", FreshResults());
    }
}

TEST_F(GameFlowTest, RepaintFollowsTheLevelAndTheUsedLifelines) {
    PlayTo(3);
    board.ClearLadder();
    board.crossed = {};
    flow.State().PhoneAvailable = false;
    Advance(100);
    EXPECT_EQ(board.litBand, 3);
    EXPECT_TRUE(board.Crossed(Lifeline::Phone));
    EXPECT_FALSE(board.Crossed(Lifeline::FiftyFifty));
    EXPECT_FALSE(board.Crossed(Lifeline::Audience));
}

TEST_F(GameFlowTest, ReseedsOnlyAtNewGames) {
    Start();
    EXPECT_EQ(timers.reseeds, 0);
    NewGame();
    EXPECT_EQ(timers.reseeds, 1);
    for (int q = 1; q < 8; ++q) {
        AnswerRight();
    }
    AnswerWrong();
    EXPECT_EQ(timers.reseeds, 1);
}

TEST_F(GameFlowTest, RegisterRunningLowIsClearedAtNewGame) {
    Start();
    pool.UsedCount = kTier3 - 14;
    NewGame();
    EXPECT_EQ(pool.UsedCount, 1);
}

} // namespace
} // namespace gametest

#include "game/GameFlow.h"

#include "game/SoundCues.h"
#include "quizdata/ResultsTable.h"

#include <exception>
#include <initializer_list>
#include <string>

namespace game {

namespace {

constexpr std::uint8_t kBlinkLength = 10; // ticks of a blink
constexpr std::uint8_t kLastQuestion = 15;

constexpr std::uint8_t kNoPanel = 255; // an answer number that no panel, letter or choice has

// Enables again, when the scope is left by an error, the timers that were running as it began.
class ResumeOnFailure {
public:
    ResumeOnFailure(GameHost& host, std::initializer_list<TimerId> timers)
        : host_(host), errors_(std::uncaught_exceptions()) {
        for (const TimerId id : timers) {
            if (host_.Timer(id).Enabled()) {
                running_[count_++] = id;
            }
        }
    }
    ~ResumeOnFailure() {
        if (std::uncaught_exceptions() > errors_) {
            for (int i = 0; i < count_; ++i) {
                host_.Timer(running_[i]).SetEnabled(true);
            }
        }
    }
    ResumeOnFailure(const ResumeOnFailure&) = delete;
    ResumeOnFailure& operator=(const ResumeOnFailure&) = delete;

private:
    GameHost& host_;
    int errors_;
    TimerId running_[6]{};
    int count_ = 0;
};

constexpr LifelineIcon kLifelineIcons[] = {LifelineIcon::Image11, LifelineIcon::Image13,
                                           LifelineIcon::Image14};

} // namespace

GameFlow::GameFlow(quizdata::QuestionPool& pool, platform::Random& random, GameHost& host)
    : pool_(pool), random_(random), host_(host) {}

const quizdata::questions& GameFlow::CurrentQuestionRecord() const {
    static const quizdata::questions none;
    const auto index = state_.CurrentQuestion;
    if (index < 0 || static_cast<std::size_t>(index) >= pool_.QuestionBank.size()) {
        return none;
    }
    return pool_.QuestionBank[static_cast<std::size_t>(index)];
}

void GameFlow::FormShow() {
    // A failed load leaves the board unpainted; the next new game and Timer4 paint it.
    pool_.LoadQuestionPool();
    for (int n = 1; n <= 4; ++n) {
        host_.PaintAnswerPanel(n, PanelLook::PanelPlain);
    }
    host_.RestoreLifelineIcons();
    host_.ClearLadder();
}

void GameFlow::SpeedButton1Click() {
    // A new game cuts off whatever the last one still had pending, so that no old suspense, blink or next
    // question lands in it, and brings back the repaint that taking the money switched off.
    SetTimer(TimerId::Timer1, false);
    SetTimer(TimerId::Timer2, false);
    SetTimer(TimerId::Timer3, false);
    SetTimer(TimerId::Timer5, false);
    SetTimer(TimerId::Timer4, true);
    // A blink cut off mid-way must not leave its count behind: the next blink would start part-way, without
    // its cue.
    state_.BlinkTicks = 0;
    nameAskedThisGame_ = false;

    if (pool_.RegisterRunsLow()) {
        pool_.ClearUsedRegister();
    }
    host_.ReseedRandom();
    state_.CurrentQuestion = pool_.DrawQuestion(1, random_);
    for (int n = 1; n <= 4; ++n) {
        host_.PaintAnswerPanel(n, PanelLook::PanelPlain);
    }
    state_.FiftyFiftyAvailable = true;
    state_.PhoneAvailable = true;
    state_.AudienceAvailable = true;
    for (const auto icon : kLifelineIcons) {
        host_.SetLifelineCursor(icon, true);
    }
    state_.GameStarted = true;
    host_.RestoreLifelineIcons();
    host_.ClearLadder();
    host_.SetAnswerLabelsVisible(true);
    state_.Level = 1;
    state_.SelectedAnswer = 0;
    host_.ShowLadder(1);
    EnableTakeMoney(false);
    Show();
}

void GameFlow::ChooseAnswer(std::uint8_t k) {
    // Between questions the letters stay visible, but there is nothing to answer.
    if (state_.SelectedAnswer != 0 || !questionShown_) {
        return;
    }
    state_.SelectedAnswer = k;
    host_.PaintAnswerPanel(k, PanelLook::PanelChosen);
    SetTimer(TimerId::Timer3, true);
    if (state_.Level >= 5) {
        host_.PlaySound(kSuspenseCue);
    }
}

void GameFlow::Timer3Timer() {
    if (state_.Level != 0) {
        EnableTakeMoney(true);
    }
    SetTimer(TimerId::Timer3, false);
    const std::uint8_t correct = CurrentQuestionRecord().Correct;
    if (correct == state_.SelectedAnswer) {
        SetTimer(TimerId::Timer1, true);
    } else {
        // A right-answer number of 0 (a faulty pool) would reopen the lost question to choices: keep a number
        // that names no panel instead, so the game ends as lost.
        state_.SelectedAnswer = correct != 0 ? correct : kNoPanel;
        SetTimer(TimerId::Timer2, true);
    }
}

void GameFlow::Timer1Timer() {
    if (state_.Level >= kLastQuestion) {
        // Won: Timer1 keeps running, so the win window comes back to the front on every tick.
        host_.ShowWinWindow();
        return;
    }
    // The cue comes last in its tick: a cue that fails then leaves a tick already counted and painted, so the
    // error is reported once and the blink still reaches its tenth tick.
    const char* cue = state_.BlinkTicks == 0 ? (state_.Level < 5 ? kRightCue : kBigRightCue) : nullptr;
    state_.BlinkPhase ^= 1;
    // Already running from the first tick on, so the next question comes 3500 ms after that tick.
    SetTimer(TimerId::Timer5, true);
    ++state_.BlinkTicks;
    host_.PaintAnswerPanel(state_.SelectedAnswer,
                           state_.BlinkPhase == 1 ? PanelLook::PanelChosen : PanelLook::PanelLit);
    if (state_.BlinkTicks >= kBlinkLength) {
        ++state_.Level;
        state_.BlinkTicks = 0;
        SetTimer(TimerId::Timer1, false);
        host_.ShowLadder(state_.Level);
        host_.PaintAnswerPanel(state_.SelectedAnswer, PanelLook::PanelPlain);
        state_.SelectedAnswer = 0;
        Clear();
    }
    if (cue != nullptr) {
        host_.PlaySound(cue);
    }
}

void GameFlow::Timer5Timer() {
    SetTimer(TimerId::Timer5, false);
    DrawAndShow(state_.Level <= 5 ? 1 : state_.Level <= 10 ? 2 : 3);
}

void GameFlow::Timer2Timer() {
    // SelectedAnswer holds the correct answer here; the wrong choice's panel keeps its chosen look.
    const char* cue = state_.BlinkTicks == 0 ? (state_.Level < 5 ? kWrongCue : kBigWrongCue) : nullptr;
    state_.BlinkPhase ^= 1;
    ++state_.BlinkTicks;
    host_.PaintAnswerPanel(state_.SelectedAnswer,
                           state_.BlinkPhase == 1 ? PanelLook::PanelPlain : PanelLook::PanelLit);
    if (state_.BlinkTicks >= kBlinkLength) {
        host_.ClearLadder();
        state_.BlinkTicks = 0;
        SetTimer(TimerId::Timer2, false);

        // Guaranteed levels: 11..15 keep 10, 6..10 keep 5; only one of the two applies.
        bool keepsLevel = false;
        if (state_.Level > 10 && state_.Level <= 15) {
            state_.Level = 10;
            keepsLevel = true;
        } else if (state_.Level > 5 && state_.Level <= 10) {
            state_.Level = 5;
            keepsLevel = true;
        }
        if (keepsLevel && !nameAskedThisGame_) {
            nameAskedThisGame_ = true;
            // Level is set before the prompt opens, so Timer4 repaints the kept band while it is open.
            const std::string name = host_.AskName();
            if (!name.empty()) {
                quizdata::RecordResult(name, state_.Level);
            }
        }
        EnableTakeMoney(false);
        host_.CrossOutLifeline(LifelineIcon::Image11);
        state_.FiftyFiftyAvailable = false;
        host_.SetLifelineCursor(LifelineIcon::Image11, false);
        host_.CrossOutLifeline(LifelineIcon::Image13);
        state_.PhoneAvailable = false;
        host_.SetLifelineCursor(LifelineIcon::Image13, false);
        host_.CrossOutLifeline(LifelineIcon::Image14);
        state_.AudienceAvailable = false;
        host_.SetLifelineCursor(LifelineIcon::Image14, false);
    }
    if (cue != nullptr) {
        host_.PlaySound(cue);
    }
}

void GameFlow::Timer4Timer() {
    if (!state_.AudienceAvailable) {
        host_.CrossOutLifeline(LifelineIcon::Image14);
    }
    if (!state_.FiftyFiftyAvailable) {
        host_.CrossOutLifeline(LifelineIcon::Image11);
    }
    if (!state_.PhoneAvailable) {
        host_.CrossOutLifeline(LifelineIcon::Image13);
    }
    host_.ShowLadder(state_.Level);
}

void GameFlow::SpeedButton2Click() {
    if (!takeMoneyEnabled_) {
        return;
    }
    // Whatever is pending stops here, before the prompt's own event loop could run it: no suspense is judged,
    // no blink levels up and no next question arrives in the board about to be hidden.
    const bool rightAnswerBlinking = TimerRuns(TimerId::Timer1);
    // Should recording the result fail, the game goes on where it stood: what was pending runs again.
    const ResumeOnFailure resume(host_, {TimerId::Timer1, TimerId::Timer3, TimerId::Timer5});
    SetTimer(TimerId::Timer1, false);
    SetTimer(TimerId::Timer3, false);
    SetTimer(TimerId::Timer5, false);
    host_.ClearLadder();
    state_.BlinkTicks = 0;
    SetTimer(TimerId::Timer2, false);
    if (!nameAskedThisGame_) {
        const std::string name = host_.AskName();
        if (!name.empty()) {
            // During the right-answer blink (or after the win) question Level has just been answered rightly;
            // otherwise it is still open and the prize is that of the one before.
            const std::uint8_t kept =
                rightAnswerBlinking ? state_.Level : static_cast<std::uint8_t>(state_.Level - 1);
            quizdata::RecordResult(name, kept);
        }
        // Only once the result is safely recorded: after a failure the money can be taken again, with a name.
        nameAskedThisGame_ = true;
    }
    state_.SelectedAnswer = MoneyTaken;
    EnableTakeMoney(false);
    Clear();
    for (const auto icon : kLifelineIcons) {
        host_.SetLifelineCursor(icon, false);
    }
    state_.FiftyFiftyAvailable = false;
    state_.PhoneAvailable = false;
    state_.AudienceAvailable = false;
    // With the repaint stopped, the clean icons and the plain ladder painted next stay as they are.
    SetTimer(TimerId::Timer4, false);
    host_.SetAnswerLabelsVisible(false);
    host_.RestoreLifelineIcons();
    host_.ClearLadder();
}

void GameFlow::FormClose() {
    pool_.SaveUsedRegister();
}

bool GameFlow::FormCloseFailed() {
    // A read-only folder would otherwise keep the player in for ever.
    return ++failedCloses_ >= 2 && host_.AskQuitWithoutSaving();
}

void GameFlow::DrawAndShow(int tier) {
    state_.CurrentQuestion = pool_.DrawQuestion(tier, random_);
    Show();
}

void GameFlow::Show() {
    host_.ShowQuestion(CurrentQuestionRecord());
    questionShown_ = true;
}

void GameFlow::Clear() {
    host_.ClearQuestion();
    questionShown_ = false;
}

void GameFlow::EnableTakeMoney(bool enabled) {
    host_.SetTakeMoneyEnabled(enabled);
    takeMoneyEnabled_ = enabled;
}

} // namespace game

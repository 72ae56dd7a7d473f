// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Lifelines.h"

namespace game {

namespace {

bool IsAnswerNumber(int n) {
    return n >= 1 && n <= 4;
}

} // namespace

std::string LetterText(int n) {
    // GEORGIAN-PS: ა 192, ბ 193, გ 194, დ 195.
    if (!IsAnswerNumber(n)) {
        return {};
    }
    return std::string(1, static_cast<char>(0xC0 + n - 1)) + ".";
}

std::uint8_t DrawShownWrongAnswer(base::Random& random, std::uint8_t correct, const ShownSet& shown) {
    bool anyCandidate = false;
    for (int n = 1; n <= 4; ++n) {
        anyCandidate = anyCandidate || (n != correct && shown[static_cast<std::size_t>(n - 1)]);
    }
    if (!anyCandidate) {
        return 0;
    }
    for (;;) {
        const auto r = random.Draw(5);
        if (r != 0 && r != correct && shown[static_cast<std::size_t>(r - 1)]) {
            return static_cast<std::uint8_t>(r);
        }
    }
}

void GameFlow::UseFiftyFifty() {
    if (!LifelineMayAct(Lifeline::FiftyFifty)) {
        return;
    }
    for (const bool shown : state_.Shown) {
        if (!shown) {
            return;
        }
    }
    // The cue first: when it fails the lifeline stays unused and the next click tries again.
    host_.cues.PlaySound(kFiftyFiftyCue);
    Retire(Lifeline::FiftyFifty);
    host_.clock.ReseedRandom();
    const std::uint8_t correct = CurrentQuestionRecord().Correct;
    // Skipping the last one removed makes the two different; skipping the correct one keeps it on the board.
    int removed = 0;
    std::int32_t lastRemoved = 0;
    while (removed < 2) {
        const auto r = random_.Draw(5);
        if (r == 0 || r == correct || r == lastRemoved) {
            continue;
        }
        ++removed;
        lastRemoved = r;
        state_.Shown[static_cast<std::size_t>(r - 1)] = false;
        host_.board.EmptyAnswerCaption(r);
    }
}

void GameFlow::PhoneAFriend() {
    if (!LifelineMayAct(Lifeline::Phone)) {
        return;
    }
    Retire(Lifeline::Phone);
    host_.windows.ShowPhoneWindow();
}

void GameFlow::AskTheAudience() {
    if (LifelineMayAct(Lifeline::Audience)) {
        Retire(Lifeline::Audience);
        host_.windows.ShowAudienceWindow();
    }
    // Showing the window has cast the votes already; the bars stay empty until its timer fills them.
    for (int n = 1; n <= 4; ++n) {
        host_.windows.SetAudienceBar(n, 0);
    }
}

void GameFlow::UseLifeline(Lifeline lifeline) {
    switch (lifeline) {
    case Lifeline::FiftyFifty:
        UseFiftyFifty();
        break;
    case Lifeline::Phone:
        PhoneAFriend();
        break;
    case Lifeline::Audience:
        AskTheAudience();
        break;
    }
}

void PhoneFriend::WindowActivated() {
    const ShownSet shown = flow_.State().Shown;
    clock_.ReseedRandom();
    const std::uint8_t correct = flow_.CurrentQuestionRecord().Correct;
    std::uint8_t named = correct;
    if (random_.Draw(2) != 0) {
        // With no wrong answer on the board (between questions, after the money was taken) the friend falls
        // back to the correct one.
        if (const auto wrong = DrawShownWrongAnswer(random_, correct, shown); wrong != 0) {
            named = wrong;
        }
    }
    // A question whose Correct is not 1..4 may leave nothing to name; the label then keeps its text.
    if (IsAnswerNumber(named)) {
        windows_.SetPhoneAnswer(LetterText(named));
    }
}

void AudiencePoll::WindowActivated() {
    AudienceVotes.fill(0);
    const ShownSet shown = flow_.State().Shown;
    host_.clock.ReseedRandom();
    const std::uint8_t correct = flow_.CurrentQuestionRecord().Correct;
    for (int vote = 0; vote < 100; ++vote) {
        std::uint8_t target = correct;
        if (random_.Draw(3) != 0) {
            // Votes meant for a wrong answer go to the correct one when no wrong answer is shown.
            if (const auto wrong = DrawShownWrongAnswer(random_, correct, shown); wrong != 0) {
                target = wrong;
            }
        }
        // A Correct outside 1..4 names no counter; such a vote is not cast rather than written out of bounds.
        if (IsAnswerNumber(target)) {
            ++AudienceVotes[static_cast<std::size_t>(target - 1)];
        }
        // Enabling the running timer leaves it alone: the bars fill one interval after the first vote.
        host_.clock.Timer(TimerId::AudienceBars).SetEnabled(true);
    }
    host_.cues.Ready(); // for the cue that comes with the bars
}

void AudiencePoll::BarsDue() {
    host_.clock.Timer(TimerId::AudienceBars).SetEnabled(false);
    host_.cues.PlayAudienceSound(kAudienceCue);
    for (int n = 1; n <= 4; ++n) {
        host_.windows.SetAudienceBar(n, Votes(n));
    }
}

} // namespace game

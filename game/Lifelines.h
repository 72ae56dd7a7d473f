// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Random.h"
#include "game/GameFlow.h"
#include "game/Host.h"

#include <array>
#include <cstdint>
#include <string>

namespace game {

// The letter text of answer n: "ა." "ბ." "გ." "დ." (GEORGIAN-PS) for 1..4; empty for any other number.
std::string LetterText(int n);

// Draws, as the friend and the audience do, a wrong answer still shown: Draw(5) again and again until it is
// neither 0 nor correct and is shown. Returns 0 without drawing when no such answer exists, so the draw ends.
std::uint8_t DrawShownWrongAnswer(base::Random& random, std::uint8_t correct, const ShownSet& shown);

// The phone window's logic: the friend's answer, drawn anew on every activation of the window, for the
// question then on the board and the answers then shown.
class PhoneFriend {
  public:
    PhoneFriend(const GameFlow& flow, base::Random& random, Windows& windows, Clock& clock)
        : flow_(flow), random_(random), windows_(windows), clock_(clock) {}
    PhoneFriend(const PhoneFriend&) = delete;
    PhoneFriend& operator=(const PhoneFriend&) = delete;

    // Phone window activated: reseeds, then names the correct answer with probability 1/2, otherwise a wrong
    // one still shown; with none shown, the correct one. The letter goes to the phone window.
    void WindowActivated();

  private:
    const GameFlow& flow_;
    base::Random& random_;
    Windows& windows_;
    Clock& clock_;
};

// The audience window's logic: 100 votes cast on every activation, shown on the bars one timer interval
// later.
class AudiencePoll {
  public:
    AudiencePoll(const GameFlow& flow, base::Random& random, const Host& host)
        : flow_(flow), random_(random), host_(host) {}
    AudiencePoll(const AudiencePoll&) = delete;
    AudiencePoll& operator=(const AudiencePoll&) = delete;

    // Audience window activated: reseeds and casts the votes afresh, each to the correct answer with
    // probability 1/3, otherwise to a wrong answer still shown (with none shown, to the correct one); starts
    // the bars' timer. Guarantees: the four counters total 100 whenever the question's Correct is 1..4.
    void WindowActivated();
    // The bars' timer ticked: stops it, plays the audience cue, then sets the four bars to the votes. A
    // failed cue leaves the bars as they were.
    void BarsDue();

    // The votes for answer n (1..4).
    std::uint8_t Votes(int n) const { return AudienceVotes[static_cast<std::size_t>(n - 1)]; }

    std::array<std::uint8_t, 4> AudienceVotes{}; // answers 1..4 at elements 0..3

  private:
    const GameFlow& flow_;
    base::Random& random_;
    Host host_;
};

} // namespace game

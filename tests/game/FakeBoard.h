// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CallLog.h"
#include "game/Board.h"

#include <array>
#include <optional>
#include <string>

namespace gametest {

// A board that keeps what the real one would show.
class FakeBoard : public game::Board {
  public:
    explicit FakeBoard(CallLog& log) : log_(log) {}

    void ShowQuestion(const quizdata::questions& q) override {
        log_.Add("ShowQuestion " + q.Question);
        questionText = q.Question;
        captions = {q.Answer1, q.Answer2, q.Answer3, q.Answer4};
    }
    void ClearQuestion() override {
        log_.Add("ClearQuestion");
        questionText.clear();
        captions = {};
    }
    void EmptyAnswerCaption(int n) override {
        log_.Add("EmptyAnswerCaption " + std::to_string(n));
        captions.at(static_cast<std::size_t>(n - 1)).clear();
    }
    void SetAnswerLabelsVisible(bool visible) override { labelsVisible = visible; }
    void PaintAnswerPanel(int n, game::PanelLook look) override {
        log_.Add("PaintAnswerPanel " + std::to_string(n) + " " + LookName(look));
        if (n >= 1 && n <= 4) {
            panels[static_cast<std::size_t>(n - 1)] = look;
        }
    }
    void ShowLadder(std::uint8_t level) override {
        ++ladderPaints;
        litBand = level;
    }
    void ClearLadder() override {
        ++ladderPaints;
        litBand = 0;
    }
    void CrossOutLifeline(game::Lifeline lifeline) override { crossed[game::Index(lifeline)] = true; }
    void RestoreLifelineIcons() override {
        log_.Add("RestoreLifelineIcons");
        crossed = {};
    }
    void SetLifelineCursor(game::Lifeline lifeline, bool usable) override {
        handCursor[game::Index(lifeline)] = usable;
    }
    void SetTakeMoneyEnabled(bool enabled) override { takeMoneyEnabled = enabled; }

    bool Crossed(game::Lifeline lifeline) const { return crossed[game::Index(lifeline)]; }
    bool HandCursor(game::Lifeline lifeline) const { return handCursor[game::Index(lifeline)]; }
    std::optional<game::PanelLook> Panel(int n) const { return panels.at(static_cast<std::size_t>(n - 1)); }

    static std::string LookName(game::PanelLook look) {
        switch (look) {
        case game::PanelLook::PanelPlain:
            return "Plain";
        case game::PanelLook::PanelChosen:
            return "Chosen";
        case game::PanelLook::PanelLit:
            return "Lit";
        }
        return "?";
    }

    std::string questionText;
    std::array<std::string, 4> captions{};
    std::array<std::optional<game::PanelLook>, 4> panels{};
    int litBand = -1; // -1: the ladder was never painted
    int ladderPaints = 0;
    std::array<bool, game::LifelineCount> crossed{};
    std::array<bool, game::LifelineCount> handCursor{}; // false: the no-drop cursor of the design
    bool labelsVisible = false;
    bool takeMoneyEnabled = false;

  private:
    CallLog& log_;
};

} // namespace gametest

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/Lifeline.h"
#include "quizdata/QuestionPool.h"

#include <cstdint>

namespace game {

// The three looks of an answer panel.
enum class PanelLook { PanelPlain, PanelChosen, PanelLit };

// The main window's board as the game drives it: a display only, it holds no rule and the game never reads it
// back. Answer numbers n are 1..4 (1 top left, 2 top right, 3 bottom left, 4 bottom right). Texts are
// GEORGIAN-PS bytes. Any operation may throw a base::AppError; the game lets it leave its handler.
class Board {
  public:
    virtual ~Board() = default;

    // The question box gets q.Question as its whole text, the answer captions 1..4 get q.Answer1..q.Answer4.
    virtual void ShowQuestion(const quizdata::questions& q) = 0;
    // Empties the question box and the four answer captions; the letter labels keep their letters.
    virtual void ClearQuestion() = 0;
    // Empties the caption of answer label n (50:50). Requires 1 <= n <= 4.
    virtual void EmptyAnswerCaption(int n) = 0;
    // Shows or hides the eight answer labels (texts and letters) together.
    virtual void SetAnswerLabelsVisible(bool visible) = 0;

    // Paints answer panel n in the look given; n outside 1..4 paints nothing.
    virtual void PaintAnswerPanel(int n, PanelLook look) = 0;
    // The plain ladder with the band of level lit (no band for 0).
    virtual void ShowLadder(std::uint8_t level) = 0;
    // The plain ladder, no band lit.
    virtual void ClearLadder() = 0;

    // The red cross over a lifeline's icon.
    virtual void CrossOutLifeline(Lifeline lifeline) = 0;
    // The three clean icons over the visible ones.
    virtual void RestoreLifelineIcons() = 0;
    // Hand-point cursor on the icon when usable, no-drop cursor when not.
    virtual void SetLifelineCursor(Lifeline lifeline, bool usable) = 0;

    // Enables or disables the take-the-money button.
    virtual void SetTakeMoneyEnabled(bool enabled) = 0;
};

} // namespace game

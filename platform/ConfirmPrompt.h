// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>

class QWidget;

namespace platform {

// Asks a yes-or-no question in a modal message box with the warning icon: the text (GEORGIAN-PS bytes) and
// two buttons, the one that acts and the one that stays. Staying is the default button, and Escape or closing
// the box stays too. Returns true when the acting button was pressed. Timers go on ticking while it is open.
bool AskToConfirm(QWidget* parent, const QString& caption, const std::string& text, const std::string& act,
                  const std::string& stay);

// The object name of that box, by which a test finds it among the modal windows.
inline constexpr const char* ConfirmPromptName = "ConfirmPrompt";

} // namespace platform

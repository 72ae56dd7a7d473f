// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

class QWidget;

namespace platform {

// Asks the player for a name in a modal prompt: caption "$Money$", prompt "Enter Name", an edit box holding
// "Name" selected (at most 255 characters), buttons "OK" and "Cancel".
//
// Runs a nested event loop: timers and other handlers go on being served while the prompt is open.
// Returns the edited text as GEORGIAN-PS bytes on "OK" (possibly empty), and "Name" on "Cancel" or when the
// prompt is closed. parent may be null; a parent keeps the prompt above that window.
std::string AskName(QWidget* parent = nullptr);

inline constexpr const char* NamePromptCaption = "$Money$";
inline constexpr const char* NamePromptLabel = "Enter Name";
inline constexpr const char* DefaultPlayerName = "Name";
inline constexpr int MaxPlayerNameLength = 255;

} // namespace platform

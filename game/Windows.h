// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace game {

// The prompts and the windows besides the board: the name prompt, the win, phone and audience windows, and
// the closing of the main window.
class Windows {
  public:
    virtual ~Windows() = default;

    // The modal name prompt ("$Money$", "Enter Name", default "Name"): the edited text on OK, "Name" on
    // Cancel or close. Timers go on ticking while it is open.
    virtual std::string AskName() = 0;
    // Asks, in a modal prompt, whether to quit without saving which questions were asked, telling what that
    // loses. True to quit; the default answer, and closing the prompt, stay. Timers go on ticking meanwhile.
    virtual bool AskQuitWithoutSaving() = 0;

    // Makes the win window visible and brings it to the front.
    virtual void ShowWinWindow() = 0;
    // Closes the main window (which runs its close handler and, when that succeeds, ends the program).
    virtual void CloseMainWindow() = 0;

    // Shows the phone window non-modally; it is activated, which runs PhoneFriend::WindowActivated.
    virtual void ShowPhoneWindow() = 0;
    // The friend's answer on the phone window: the letter of the answer named.
    virtual void SetPhoneAnswer(const std::string& letter) = 0;

    // Shows the audience window non-modally; it is activated, which runs AudiencePoll::WindowActivated.
    virtual void ShowAudienceWindow() = 0;
    // The progress value (0..100) of the audience window's bar for answer n. Requires 1 <= n <= 4.
    virtual void SetAudienceBar(int n, int value) = 0;
};

} // namespace game

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SoundCues.h"

#include <stdexcept>

namespace ui {
namespace {

platform::MediaPlayer* mainWindowPlayer = nullptr;

} // namespace

void PlaySound(platform::MediaPlayer& player, const std::string& file) {
    player.Close();
    player.SetFileName(file);
    player.Open();
    player.Play();
}

void SetMainWindowPlayer(platform::MediaPlayer* player) noexcept {
    mainWindowPlayer = player;
}

void PlaySound(const std::string& file) {
    if (mainWindowPlayer == nullptr) {
        // A cue before the main window exists is a fault of the program, not of the player's files.
        throw std::logic_error("PlaySound before the main window's player is registered");
    }
    PlaySound(*mainWindowPlayer, file);
}

} // namespace ui

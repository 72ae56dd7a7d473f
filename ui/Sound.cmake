# SPDX-License-Identifier: GPL-3.0-or-later
# Sound cues: PlaySound over the main window's media player.
target_sources(ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/SoundCues.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SoundCues.h
)

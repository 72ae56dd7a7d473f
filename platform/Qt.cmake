# SPDX-License-Identifier: GPL-3.0-or-later
# The platform layer over Qt 6 Widgets, and the media player over libsndfile and OpenAL Soft.

add_library(platform STATIC DisplayText.cpp MediaPlayer.cpp MediaPlayer.h SoundOutput.cpp SoundOutput.h)
set_target_properties(platform PROPERTIES AUTOMOC ON)
target_link_libraries(platform PUBLIC base Qt6::Widgets PRIVATE PkgConfig::SNDFILE PkgConfig::OPENAL)
# The Georgian font's set-up reads the system's font configuration ahead of Qt (DisplayText.cpp).
target_link_libraries(platform PRIVATE Fontconfig::Fontconfig)

# Timers, error display, name prompt, gauge and window activation.
include(${CMAKE_CURRENT_SOURCE_DIR}/Widgets.cmake)

# SPDX-License-Identifier: GPL-3.0-or-later
# The media player: wave files decoded by libsndfile, played through Qt Multimedia's QAudioSink. That machinery
# (platform/AudioModule.*) is kept out of the program's own link, so that Qt Multimedia, Qt Network, the sound
# server's client and libsndfile with its codecs load with the first cue instead of at start.
target_sources(platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/MediaPlayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MediaPlayer.h
    ${CMAKE_CURRENT_LIST_DIR}/AudioModule.h
)

# Decoding and output, compiled once for both forms below. Only the module's entry point is exported.
add_library(audio_machinery OBJECT ${CMAKE_CURRENT_LIST_DIR}/AudioModule.cpp)
set_target_properties(audio_machinery PROPERTIES
    POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(audio_machinery PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(audio_machinery PUBLIC Qt6::Multimedia PkgConfig::SNDFILE)

# The module, built beside the game's program (app/korvelan), where the player looks for it.
add_library(korvelan_audio MODULE)
target_link_libraries(korvelan_audio PRIVATE audio_machinery)
set_target_properties(korvelan_audio PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app)

# How a program reaches the machinery. A program whose property KORVELAN_AUDIO_MODULE is true loads the module
# from its own folder on the first Open (the game does: see app/CMakeLists.txt, which also installs the module
# beside it); every other program that links platform has the machinery linked in.
add_library(platform_audio_loader STATIC ${CMAKE_CURRENT_LIST_DIR}/AudioLoader.cpp)
target_link_libraries(platform_audio_loader PRIVATE platform_base Qt6::Core ${CMAKE_DL_LIBS})
target_compile_definitions(platform_audio_loader PRIVATE
    KORVELAN_AUDIO_MODULE_FILE="$<TARGET_FILE_NAME:korvelan_audio>")
add_dependencies(platform_audio_loader korvelan_audio)

add_library(platform_audio_builtin STATIC ${CMAKE_CURRENT_LIST_DIR}/AudioBuiltin.cpp)
target_link_libraries(platform_audio_builtin PRIVATE platform_base Qt6::Core PUBLIC audio_machinery)

target_link_libraries(platform INTERFACE
    "$<IF:$<BOOL:$<TARGET_PROPERTY:KORVELAN_AUDIO_MODULE>>,platform_audio_loader,platform_audio_builtin>")

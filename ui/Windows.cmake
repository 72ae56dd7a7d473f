# SPDX-License-Identifier: GPL-3.0-or-later
# The six windows of the game and what they share.
# The author, web site and e-mail come from the settings in the root CMakeLists.txt.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/Author.h.in ${PROJECT_BINARY_DIR}/ui/Author.h @ONLY)
target_include_directories(ui PUBLIC ${PROJECT_BINARY_DIR})

target_sources(ui PRIVATE
    FormStyle.cpp
    LineLabel.cpp
    ResultsWindow.cpp
    AboutWindow.cpp
    WinWindow.cpp
    BoardWindow.cpp
    PhoneWindow.cpp
    AudienceWindow.cpp
    ImageView.cpp
    Program.cpp
)
target_link_libraries(ui PUBLIC game)

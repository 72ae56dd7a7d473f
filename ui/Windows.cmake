# The six windows of the game and what they share.
set(KORVELAN_AUTHOR_NAME "Korvelan 20.000" CACHE STRING "The author named in the about window (UTF-8)")
set(KORVELAN_AUTHOR_WEBSITE "Korvelan 20.000" CACHE STRING "The author's web site shown in the about and win windows")
set(KORVELAN_AUTHOR_EMAIL "Korvelan 20.000" CACHE STRING "The author's e-mail address shown in the win window")
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/Author.h.in ${PROJECT_BINARY_DIR}/ui/Author.h @ONLY)
target_include_directories(ui PUBLIC ${PROJECT_BINARY_DIR})

target_sources(ui PRIVATE
    FormStyle.cpp
    LineLabel.cpp
    Unit2.cpp
    Unit6.cpp
    Unit7.cpp
    Unit1.cpp
    Unit3.cpp
    Unit4.cpp
    ImageView.cpp
    Program.cpp
)
target_link_libraries(ui PUBLIC game)

# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop's side of the install (the launcher, the desktop entry, the icons, the AppStream metadata, the
# manual pages) and the Debian package's control file. Included by the root CMakeLists.txt once the settings and
# the install layout are known. The Debian package itself is built from debian/ by dpkg-buildpackage; see the
# README's section on installing.

# What the menu, the software centres and apt say about the game, written once for all of them.
set(KORVELAN_APPSTREAM_ID ge.korvelan.korvelan)
set(KORVELAN_NAME "Korvelan 20.000")
set(KORVELAN_NAME_KA "კორველანი 20.000")
set(KORVELAN_SUMMARY "Prize quiz in Georgian: fifteen questions from 20 to 20.000")
set(KORVELAN_SUMMARY_KA "პრიზებიანი ვიქტორინა ქართულად: თხუთმეტი კითხვა 20-დან 20.000-მდე")
set(KORVELAN_CATEGORIES Game LogicGame)
set(KORVELAN_KEYWORDS quiz trivia Georgian)
set(KORVELAN_KEYWORDS_KA ვიქტორინა კითხვები თამაში)
# Paragraphs, one list item each (so no semicolon in them).
set(KORVELAN_DESCRIPTION
    "Korvelan 20.000 is a desktop quiz game for Georgian-speaking players. You climb fifteen questions, from a \
prize of 20 to 20.000, each with four answers of which one is right."
    "Three lifelines help once per game: 50:50 takes two wrong answers away, a friend on the telephone names \
the answer he thinks right, and the audience votes. Questions 5 and 10 are guaranteed levels, and the ten best \
results are kept in a table. The questions and the game's windows are in Georgian."
)

# The icon in PNG at the icon theme's sizes, each the program's picture as drawn at that size by tools/artgen
# (32 x 32 is the picture the window shows at 1x; 64, 128 and 256 are drawn at 2x, 4x and 8x).
add_executable(icon-png ${CMAKE_CURRENT_LIST_DIR}/IconPng.cpp)
target_link_libraries(icon-png PRIVATE Qt6::Gui)

set(KORVELAN_ICONS "")
foreach(density 1 2 4 8)
    math(EXPR size "32 * ${density}")
    if(density EQUAL 1)
        set(source ${PROJECT_SOURCE_DIR}/assets/program_icon.bmp)
    else()
        set(source ${PROJECT_SOURCE_DIR}/assets/program_icon@${density}x.bmp)
    endif()
    set(icon ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}/korvelan.png)
    add_custom_command(
        OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}
        COMMAND icon-png ${source} ${size} ${icon}
        DEPENDS icon-png ${source}
        COMMENT "Making the ${size}x${size} program icon"
        VERBATIM
    )
    list(APPEND KORVELAN_ICONS ${icon})
    install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(program_icons ALL DEPENDS ${KORVELAN_ICONS})

# The launcher, with the install's layout written in: where the data and the program are, seen from its folder.
file(RELATIVE_PATH KORVELAN_LAUNCHER_TO_DATA /prefix/${KORVELAN_INSTALL_BINDIR} /prefix/${KORVELAN_INSTALL_DATADIR})
file(RELATIVE_PATH KORVELAN_LAUNCHER_TO_PROGRAM /prefix/${KORVELAN_INSTALL_BINDIR}
     /prefix/${KORVELAN_INSTALL_PROGRAMDIR}/korvelan)
set(KORVELAN_LAUNCHER ${CMAKE_BINARY_DIR}/packaging/korvelan-launcher.sh)
configure_file(${CMAKE_CURRENT_LIST_DIR}/korvelan-launcher.sh.in ${KORVELAN_LAUNCHER} @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(PROGRAMS ${KORVELAN_LAUNCHER} DESTINATION ${KORVELAN_INSTALL_BINDIR}
        RENAME korvelan)

# The desktop entry's lists end with a separator.
foreach(list CATEGORIES KEYWORDS KEYWORDS_KA)
    list(JOIN KORVELAN_${list} ";" KORVELAN_DESKTOP_${list})
    string(APPEND KORVELAN_DESKTOP_${list} ";")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/korvelan.desktop.in ${CMAKE_BINARY_DIR}/packaging/korvelan.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/korvelan.desktop DESTINATION share/applications)

# The manual pages; the question tool's goes with the tool.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/korvelan.6 DESTINATION share/man/man6)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quiztool.1 DESTINATION share/man/man1 COMPONENT authoring EXCLUDE_FROM_ALL)

# The AppStream metadata, its texts escaped by korvelan_xml_escape. Its release history is that of
# debian/changelog.
include(${CMAKE_CURRENT_LIST_DIR}/XmlEscape.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Changelog.cmake)
set(KORVELAN_METAINFO_DESCRIPTION "")
foreach(paragraph ${KORVELAN_DESCRIPTION})
    korvelan_xml_escape(paragraph "${paragraph}")
    string(APPEND KORVELAN_METAINFO_DESCRIPTION "    <p>${paragraph}</p>\n")
endforeach()
korvelan_changelog_releases(${PROJECT_SOURCE_DIR}/debian/changelog KORVELAN_METAINFO_RELEASES)
string(REGEX REPLACE "\n$" "" KORVELAN_METAINFO_DESCRIPTION "${KORVELAN_METAINFO_DESCRIPTION}")
set(KORVELAN_METAINFO_CATEGORIES "")
foreach(category ${KORVELAN_CATEGORIES})
    list(APPEND KORVELAN_METAINFO_CATEGORIES "    <category>${category}</category>")
endforeach()
list(JOIN KORVELAN_METAINFO_CATEGORIES "\n" KORVELAN_METAINFO_CATEGORIES)
set(KORVELAN_METAINFO_KEYWORDS "")
foreach(keyword ${KORVELAN_KEYWORDS})
    korvelan_xml_escape(keyword "${keyword}")
    list(APPEND KORVELAN_METAINFO_KEYWORDS "    <keyword>${keyword}</keyword>")
endforeach()
foreach(keyword ${KORVELAN_KEYWORDS_KA})
    korvelan_xml_escape(keyword "${keyword}")
    list(APPEND KORVELAN_METAINFO_KEYWORDS "    <keyword xml:lang=\"ka\">${keyword}</keyword>")
endforeach()
list(JOIN KORVELAN_METAINFO_KEYWORDS "\n" KORVELAN_METAINFO_KEYWORDS)
korvelan_xml_escape(KORVELAN_METAINFO_UPDATE_CONTACT "${KORVELAN_MAINTAINER_EMAIL}")
korvelan_xml_escape(KORVELAN_METAINFO_DEVELOPER "${KORVELAN_AUTHOR_NAME}")
korvelan_xml_escape(KORVELAN_METAINFO_HOMEPAGE "${KORVELAN_HOMEPAGE}")
set(KORVELAN_METAINFO ${CMAKE_BINARY_DIR}/packaging/${KORVELAN_APPSTREAM_ID}.metainfo.xml)
configure_file(${CMAKE_CURRENT_LIST_DIR}/korvelan.metainfo.xml.in ${KORVELAN_METAINFO} @ONLY)
install(FILES ${KORVELAN_METAINFO} DESTINATION share/metainfo)

# debian/control, made from the settings: dpkg-buildpackage reads it before any build, so it is kept in the
# source tree. `cmake --build BUILD --target debian-control` writes it anew; a test fails while it differs.
set(KORVELAN_CONTROL_DESCRIPTION "")
foreach(paragraph ${KORVELAN_DESCRIPTION})
    if(KORVELAN_CONTROL_DESCRIPTION)
        string(APPEND KORVELAN_CONTROL_DESCRIPTION "\n .\n")
    endif()
    # Lines of at most 79 characters, each starting with the space of a continuation line.
    string(REGEX MATCHALL "[^ ]+" words "${paragraph}")
    set(control_line "")
    foreach(word IN LISTS words)
        string(LENGTH " ${control_line} ${word}" length)
        if(control_line AND length GREATER 79)
            string(APPEND KORVELAN_CONTROL_DESCRIPTION " ${control_line}\n")
            set(control_line "${word}")
        elseif(control_line)
            string(APPEND control_line " ${word}")
        else()
            set(control_line "${word}")
        endif()
    endforeach()
    string(APPEND KORVELAN_CONTROL_DESCRIPTION " ${control_line}")
endforeach()
set(KORVELAN_CONTROL ${CMAKE_BINARY_DIR}/packaging/debian-control)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian-control.in ${KORVELAN_CONTROL} @ONLY)
add_custom_target(debian-control
    COMMAND ${CMAKE_COMMAND} -E copy ${KORVELAN_CONTROL} ${PROJECT_SOURCE_DIR}/debian/control
    COMMENT "Writing debian/control from the build settings"
    VERBATIM
)

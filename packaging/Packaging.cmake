# The desktop's side of the install (the desktop entry and the icon in the hicolor theme) and the Debian package.
# Included at the end of the root CMakeLists.txt, after every folder has declared its install rules.
# `cpack -G DEB` in the build folder builds korvelan_VERSION_ARCH.deb, installing to /usr.

# The icon in PNG, made from the program's own 32 x 32 picture; the larger sizes are the same pixels enlarged by
# a whole factor (nearest neighbour), so that no size is redrawn or blurred.
add_executable(icon-png ${CMAKE_CURRENT_LIST_DIR}/IconPng.cpp)
target_link_libraries(icon-png PRIVATE Qt6::Gui)

set(KORVELAN_ICON_SOURCE ${PROJECT_SOURCE_DIR}/assets/program_icon.bmp)
set(KORVELAN_ICON_FACTORS 1 2 4 8)
set(KORVELAN_ICONS "")
foreach(factor ${KORVELAN_ICON_FACTORS})
    math(EXPR size "32 * ${factor}")
    set(icon ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}/korvelan.png)
    add_custom_command(
        OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}
        COMMAND icon-png ${KORVELAN_ICON_SOURCE} ${factor} ${icon}
        DEPENDS icon-png ${KORVELAN_ICON_SOURCE}
        COMMENT "Making the ${size}x${size} program icon"
        VERBATIM
    )
    list(APPEND KORVELAN_ICONS ${icon})
    install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(program_icons ALL DEPENDS ${KORVELAN_ICONS})

install(FILES ${CMAKE_CURRENT_LIST_DIR}/korvelan.desktop DESTINATION share/applications)

# The Debian package. Its dependencies are what the program needs at run time: the libraries that dpkg-shlibdeps
# finds in the installed program (Qt 6 Widgets, Gui and Core, libsndfile, OpenAL Soft, the C and C++ runtimes),
# and what no library link shows: the Georgian font the game's text is shown in and the fallback font of its
# substitution. Without dpkg-shlibdeps the libraries are named outright. The sound server's client is loaded by
# OpenAL Soft only when the first cue opens the output, so no link shows it either: recommended, as without it
# the game still runs, through ALSA or silent.
set(KORVELAN_PACKAGE_MAINTAINER "${KORVELAN_AUTHOR_NAME}" CACHE STRING
    "Maintainer of the Debian package, as \"Name <e-mail>\"")
set(CPACK_PACKAGE_NAME korvelan)
set(CPACK_PACKAGE_VENDOR "${KORVELAN_AUTHOR_NAME}")
set(CPACK_PACKAGE_CONTACT "${KORVELAN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "prize quiz game in Georgian")
set(CPACK_PACKAGE_DESCRIPTION
    "Korvelan 20.000 is a desktop quiz for Georgian-speaking players: fifteen
questions with four answers each, prizes from 20 to 20.000, three lifelines
(50:50, the telephone, the audience), two guaranteed levels and a table of
the ten best results.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KORVELAN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
find_program(KORVELAN_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KORVELAN_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-bpg-georgian, fonts-dejavu-core")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libqt6widgets6, libsndfile1, libopenal1, fonts-bpg-georgian, fonts-dejavu-core")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libpulse0")
include(CPack)

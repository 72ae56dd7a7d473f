# SPDX-License-Identifier: GPL-3.0-or-later
# Painting of the board from the delivered pictures. picturepack converts them at build time into arrays of
# screen pixels (Format_RGB32) that CompiledPictures.cpp wraps in place, so the program decodes nothing at start.
# Every picture comes in three sets, for 1, 2 and 3 device pixels per layout pixel (NAME.bmp, NAME@2x.bmp,
# NAME@3x.bmp); each file is a dependency, so a missing one stops the build rather than leaving a set out.
set(korvelan_pictures frame panels_plain panels_chosen panels_lit ladder_plain ladder_lit icon_5050 icon_phone
    icon_audience host program_icon)
set(korvelan_picture_files "")
set(korvelan_picture_arguments "")
foreach(density 1 2 3)
    foreach(picture ${korvelan_pictures})
        if(density EQUAL 1)
            set(name ${picture})
            set(file ${PROJECT_SOURCE_DIR}/assets/${picture}.bmp)
        else()
            set(name ${picture}_${density}x)
            set(file ${PROJECT_SOURCE_DIR}/assets/${picture}@${density}x.bmp)
        endif()
        if(NOT EXISTS ${file})
            message(FATAL_ERROR "A delivered picture is missing: ${file}")
        endif()
        list(APPEND korvelan_picture_files ${file})
        list(APPEND korvelan_picture_arguments ${name}=${file})
    endforeach()
endforeach()
add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/ui/PicturePixels.inc
    COMMAND picturepack ${PROJECT_BINARY_DIR}/ui/PicturePixels.inc ${korvelan_picture_arguments}
    DEPENDS picturepack ${korvelan_picture_files}
    COMMENT "Converting the pictures into screen pixels"
    VERBATIM)
target_sources(ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BoardGeometry.h
    ${CMAKE_CURRENT_LIST_DIR}/BoardPainter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BoardPainter.h
    ${CMAKE_CURRENT_LIST_DIR}/CompiledPictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CompiledPictures.h
    ${PROJECT_BINARY_DIR}/ui/PicturePixels.inc
)
# The looks and icons are the game's own names for them.
target_link_libraries(ui PUBLIC game)

# SPDX-License-Identifier: GPL-3.0-or-later
# Painting of the board from the delivered pictures, compiled in as resources under :/pictures/ (see
# assets/pictures.qrc). The generated source goes straight into ui; BoardPainter pulls it in with
# Q_INIT_RESOURCE, so the linker keeps it although nothing else refers to it.
qt_add_resources(korvelan_picture_sources ${PROJECT_SOURCE_DIR}/assets/pictures.qrc)
target_sources(ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BoardGeometry.h
    ${CMAKE_CURRENT_LIST_DIR}/BoardPainter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BoardPainter.h
    ${korvelan_picture_sources}
)
# The looks and icons are the game's own names for them.
target_link_libraries(ui PUBLIC game)

# SPDX-License-Identifier: GPL-3.0-or-later
# Timers, the default error display, the name prompt, the yes-or-no prompt, the progress gauge, window activation
# and the warming of a window's backing store.
target_sources(platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/RepeatingTimer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RepeatingTimer.h
    ${CMAKE_CURRENT_LIST_DIR}/ErrorDisplay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ErrorDisplay.h
    ${CMAKE_CURRENT_LIST_DIR}/NamePrompt.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NamePrompt.h
    ${CMAKE_CURRENT_LIST_DIR}/ConfirmPrompt.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfirmPrompt.h
    ${CMAKE_CURRENT_LIST_DIR}/Gauge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Gauge.h
    ${CMAKE_CURRENT_LIST_DIR}/ActivationWatcher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ActivationWatcher.h
    ${CMAKE_CURRENT_LIST_DIR}/BackingStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BackingStore.h
)

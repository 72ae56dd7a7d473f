# SPDX-License-Identifier: GPL-3.0-or-later
# korvelan_xml_escape(OUT TEXT): TEXT made safe for XML character data, in the variable OUT. The one escape of
# the packaging files (the AppStream metadata and its release history).
include_guard(GLOBAL)

function(korvelan_xml_escape out text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

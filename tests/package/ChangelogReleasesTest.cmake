# SPDX-License-Identifier: GPL-3.0-or-later
# The AppStream release history made from a debian/changelog: entries newest first, an item over several lines,
# characters XML and CMake lists treat specially, one-digit days, and the entries that must stop the build.
# Run as: cmake -DSOURCE_DIR=... -DWORK_DIR=... -P ChangelogReleasesTest.cmake [CASE]
include(${SOURCE_DIR}/packaging/Changelog.cmake)

set(changelog ${WORK_DIR}/changelog)
if(CASE STREQUAL "two_releases")
    file(WRITE ${changelog} [=[
korvelan (1.31) unstable; urgency=medium

  * Questions about rivers; two new ones.
  * The phone window <and> the audience window keep their place & size
    when the board moves,
     and when it is closed.

 -- Nino Beridze <nino@example.org>  Sat, 2 Jan 2027 10:00:00 +0100

korvelan (1.30) unstable; urgency=medium

  * The first release.

 -- Korvelan 20.000 Maintainers <maintainers@korvelan.example>  Tue, 22 Dec 2026 07:00:00 +0000
]=])
    korvelan_changelog_releases(${changelog} releases)
    set(expected [=[
    <release version="1.31" date="2027-01-02">
      <description>
        <ul>
          <li>Questions about rivers; two new ones.</li>
          <li>The phone window &lt;and&gt; the audience window keep their place &amp; size when the board moves, and when it is closed.</li>
        </ul>
      </description>
    </release>
    <release version="1.30" date="2026-12-22">
      <description>
        <ul>
          <li>The first release.</li>
        </ul>
      </description>
    </release>]=])
    # The bracket argument starts with a newline that is not part of the value.
    string(REGEX REPLACE "^\n" "" expected "${expected}")
    if(NOT releases STREQUAL expected)
        message(FATAL_ERROR "the releases are\n${releases}\nnot\n${expected}")
    endif()
elseif(CASE STREQUAL "no_closing_line")
    file(WRITE ${changelog} "korvelan (1.31) unstable; urgency=medium\n\n  * Something.\n")
    korvelan_changelog_releases(${changelog} releases)
elseif(CASE STREQUAL "unreadable_date")
    file(WRITE ${changelog}
         "korvelan (1.31) unstable; urgency=medium\n\n  * Something.\n\n -- A B <a@b.org>  2027-01-02\n")
    korvelan_changelog_releases(${changelog} releases)
elseif(CASE STREQUAL "empty")
    file(WRITE ${changelog} "")
    korvelan_changelog_releases(${changelog} releases)
else()
    message(FATAL_ERROR "unknown case ${CASE}")
endif()

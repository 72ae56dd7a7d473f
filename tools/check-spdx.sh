#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every source file of the tree names its licence in its first line: the SPDX identifier
# GPL-3.0-or-later in the file's own comment syntax (after a "#!" line, an "<?xml" declaration or a
# "<!DOCTYPE" line, which must stay first). Fails and names the files that do not.
# Usage: check-spdx.sh [--add] [ROOT]
#   --add  write the line into every source file that lacks it, then check (once, for the whole tree)
#   ROOT   the git checkout to look at; the tree of this script by default
# The files are those git knows of (committed or not, without what it ignores); which of them are source files,
# and how each kind writes a comment, is kind_of's.
set -euo pipefail

# One block, read whole before it runs: --add may rewrite this very file.
{
    add=0
    if [[ "${1:-}" == "--add" ]]; then
        add=1
        shift
    fi
    root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
    identifier="SPDX-License-Identifier: GPL-3.0-or-later"

    # kind_of PATH: how the file at PATH (relative to the root) comments, or nothing for a file that is not source
    # (the licence's own text, pictures, sounds, fuzzing inputs, the game's data tables, debian/changelog and
    # debian/copyright, whose formats have no comments, and the documentation).
    kind_of() {
        case "$1" in
            *.cpp | *.h | *.h.in) echo cpp ;;
            CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.sh.in | .ci/run | debian/rules) echo hash ;;
            debian/control | debian/*.install | debian/*.lintian-overrides | packaging/debian-control.in) echo hash ;;
            *.desktop.in | *.supp | data/questions/*.txt) echo hash ;;
            *.[1-8]) echo roff ;;
            *.xml.in | *.qrc) echo xml ;;
        esac
    }

    line_for() {
        case "$1" in
            cpp) echo "// $identifier" ;;
            hash) echo "# $identifier" ;;
            roff) echo ".\\\" $identifier" ;;
            xml) echo "<!-- $identifier -->" ;;
        esac
    }

    # The number of the line that must hold the identifier: 2 after a line that has to stay first.
    expected_line() {
        local first
        IFS= read -r first <"$1" || true
        case "$first" in
            '#!'* | '<?xml'* | '<!DOCTYPE'*) echo 2 ;;
            *) echo 1 ;;
        esac
    }

    cd "$root"
    list=$(mktemp)
    trap 'rm -f "$list"' EXIT
    # As root the checkout may belong to another user, which git otherwise refuses to read.
    git -c safe.directory="$root" ls-files -z --cached --others --exclude-standard >"$list" ||
        { echo "check-spdx.sh: $root is not a git checkout" >&2; exit 1; }
    mapfile -d "" files <"$list"
    checked=0
    missing=()
    for file in "${files[@]}"; do
        [[ -f "$file" ]] || continue
        kind=$(kind_of "$file")
        [[ -n "$kind" ]] || continue
        want=$(line_for "$kind")
        at=$(expected_line "$file")
        if [[ "$(sed -n "${at}p" "$file")" != "$want" ]]; then
            # A file that names a licence elsewhere, or another one, is left for a person to look at.
            if [[ $add -eq 1 ]] && ! grep -qE '^(//|#|\.\\"|<!--) SPDX-License-Identifier:' "$file"; then
                # Inserted as a line of its own; written back in place, so the file keeps its mode.
                {
                    head -n $((at - 1)) "$file"
                    printf '%s\n' "$want"
                    tail -n +"$at" "$file"
                } >"$file.spdx"
                cat "$file.spdx" >"$file"
                rm -f "$file.spdx"
            fi
            [[ "$(sed -n "${at}p" "$file")" == "$want" ]] || missing+=("$file (line $at: $want)")
        fi
        checked=$((checked + 1))
    done
    if [[ ${#missing[@]} -gt 0 ]]; then
        echo "source files without their licence line (tools/check-spdx.sh --add writes the missing ones):" >&2
        printf '  %s\n' "${missing[@]}" >&2
        exit 1
    fi
    echo "$checked source files name GPL-3.0-or-later"
    exit 0
}

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The art generator draws the same bytes at every run: two runs into fresh folders must give identical files,
# so a regenerated picture differs from the delivered one only where the drawing changed.
set -euo pipefail
artgen=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/a" "$work/b"
QT_QPA_PLATFORM=offscreen "$artgen" "$work/a" >/dev/null
QT_QPA_PLATFORM=offscreen "$artgen" "$work/b" >/dev/null
diff -r "$work/a" "$work/b"
echo "$(ls "$work/a" | wc -l) pictures, the same bytes twice"

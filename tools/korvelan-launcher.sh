#!/usr/bin/env bash
# Starts Korvelan 20.000 in the player's game folder, preparing it first.
#
# The game reads and writes its files in its working directory: the folder $XDG_DATA_HOME/korvelan
# (~/.local/share/korvelan). The player's own data there ("results.txt", the register "number.txt") is made once
# and never overwritten; delete "results.txt" for a fresh table. The program's data (the question pool and the
# sounds) follows the installed version, unless the player replaced a file: the folder keeps a record of what was
# placed, and only files still exactly as placed are updated.
#
# Usage: korvelan-launcher [--data DIR] [--program PATH] [--prepare-only]
set -euo pipefail

here=$(cd "$(dirname "$(readlink -f "$0")")" && pwd)
data="$here/../share/korvelan"
program="$here/korvelan-bin"
prepare_only=0
while [[ $# -gt 0 ]]; do
    case "$1" in
        --data) data=$2; shift 2 ;;
        --program) program=$2; shift 2 ;;
        --build) data="$2/gamedata"; program="$2/app/korvelan"; shift 2 ;;
        --prepare-only) prepare_only=1; shift ;;
        *) echo "korvelan-launcher: unknown argument $1" >&2; exit 2 ;;
    esac
done

data=$(realpath -m "$data")
program=$(realpath -m "$program")
folder="${XDG_DATA_HOME:-$HOME/.local/share}/korvelan"
record="$folder/.placed"
mkdir -p "$folder/sound"
touch "$record"

placed_sum() { awk -v f="$1" '$2 == f { print $1 }' "$record"; }
remember() {
    local name=$1 sum
    sum=$(sha256sum "$folder/$name" | cut -d' ' -f1)
    awk -v f="$name" '$2 != f' "$record" >"$record.new"
    echo "$sum $name" >>"$record.new"
    mv "$record.new" "$record"
}

# Program data: placed when missing, updated when still as placed, left alone when the player changed it.
program_files=(question.txt)
for wav in "$data"/sound/*.wav; do
    [[ -e "$wav" ]] && program_files+=("sound/$(basename "$wav")")
done
for name in "${program_files[@]}"; do
    source_file="$data/$name"
    target="$folder/$name"
    [[ -f "$source_file" ]] || continue
    if [[ ! -e "$target" ]]; then
        cp "$source_file" "$target"
        remember "$name"
    elif ! cmp -s "$source_file" "$target"; then
        current=$(sha256sum "$target" | cut -d' ' -f1)
        if [[ "$current" == "$(placed_sum "$name")" ]]; then
            cp "$source_file" "$target"
            remember "$name"
        fi
    fi
done

# The player's data: made once, fresh, and never touched again.
for name in results.txt number.txt; do
    # The game matches names without regard to case: "Number.txt" is "number.txt".
    if [[ -z "$(find "$folder" -maxdepth 1 -iname "$name" -print -quit)" ]]; then
        cp "$data/$name" "$folder/$name"
    fi
done

[[ $prepare_only -eq 1 ]] && exit 0
cd "$folder"
exec "$program"

#!/usr/bin/env bash
# Starts Korvelan 20.000 in the player's game folder, preparing it first. Installed as "bin/korvelan".
#
# The game reads and writes its files in its working directory: the folder $XDG_DATA_HOME/korvelan
# (~/.local/share/korvelan). The player's own data there ("results.txt", the register "number.txt", which the
# game writes back as "Number.txt") is made once and never overwritten; delete "results.txt" for a fresh table.
# The program's data (the question pool and the sounds) follows the installed version unless the player replaced
# a file: the folder keeps a record (".placed") of what was placed, and only files still exactly as placed are
# updated.
#
# The installed data and program are found relative to this script's own location, through any symlink:
# bin/../share/korvelan and bin/../libexec/korvelan/korvelan.
#
# Usage: korvelan [--data DIR] [--program PATH] [--build BUILD-DIR] [--prepare-only]
#   --data DIR      take the game's data from DIR instead of the installed data
#   --program PATH  start PATH instead of the installed program
#   --build DIR     a build tree: its gathered game data and its program
#   --prepare-only  prepare the game folder and stop
set -euo pipefail

die() {
    echo "korvelan: $*" >&2
    exit 1
}

here=$(cd "$(dirname "$(readlink -f "$0")")" && pwd)
data="$here/../share/korvelan"
program="$here/../libexec/korvelan/korvelan"
prepare_only=0
while [[ $# -gt 0 ]]; do
    case "$1" in
        --data) data=$2; shift 2 ;;
        --program) program=$2; shift 2 ;;
        --build) data="$2/gamedata"; program="$2/app/korvelan"; shift 2 ;;
        --prepare-only) prepare_only=1; shift ;;
        *) echo "korvelan: unknown argument $1" >&2; exit 2 ;;
    esac
done

data=$(realpath -m "$data")
program=$(realpath -m "$program")
# Check before touching the folder: a half-prepared folder would hide a broken install behind a game error.
for name in question.txt results.txt number.txt; do
    [[ -f "$data/$name" ]] || die "the game's data is incomplete: $data/$name is missing"
done
[[ $prepare_only -eq 1 || -x "$program" ]] || die "the game program is missing: $program"

# A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
base=${XDG_DATA_HOME:-}
[[ "$base" == /* ]] || base="$HOME/.local/share"
folder="$base/korvelan"
record="$folder/.placed"
mkdir -p "$folder"

# resolve DIR NAME: prints the entry of DIR that the game opens for NAME, nothing when there is none. Like the
# game: the exact name first, else the first entry in name order that matches ignoring ASCII letter case.
resolve() {
    local dir=$1 name=$2 lower_name i
    local -a entries=() lowered=()
    if [[ -e "$dir/$name" || -L "$dir/$name" ]]; then
        printf '%s\n' "$name"
        return
    fi
    [[ -d "$dir" ]] || return 0
    lower_name=$(LC_ALL=C tr '[:upper:]' '[:lower:]' <<<"$name")
    mapfile -t entries < <(find "$dir" -mindepth 1 -maxdepth 1 -printf '%f\n' | LC_ALL=C sort)
    mapfile -t lowered < <(printf '%s\n' "${entries[@]}" | LC_ALL=C tr '[:upper:]' '[:lower:]')
    for i in "${!entries[@]}"; do
        if [[ "${lowered[i]}" == "$lower_name" ]]; then
            printf '%s\n' "${entries[i]}"
            return
        fi
    done
}

# place SOURCE TARGET: the copy appears whole or not at all, so an interrupted start leaves no torn file.
place() {
    local source_file=$1 target=$2
    local partial
    partial="$(dirname "$target")/.$(basename "$target").placing"
    cp -f -- "$source_file" "$partial"
    mv -f -- "$partial" "$target"
}

# The record: one line "SHA-256 NAME" per program file placed, NAME as installed (e.g. "sound/p.wav").
declare -A placed=()
if [[ -f "$record" ]]; then
    while read -r sum name; do
        [[ -n "$name" ]] && placed[$name]=$sum
    done <"$record"
fi
remember() {
    placed[$1]=$2
    local name
    for name in "${!placed[@]}"; do
        printf '%s %s\n' "${placed[$name]}" "$name"
    done | LC_ALL=C sort -k2 >"$record.new"
    mv -f -- "$record.new" "$record"
}
sum_of() { sha256sum -- "$1" | cut -d' ' -f1; }

# The sound folder the game opens: an existing one in any letter case, else a new "sound".
sound_dir=$(resolve "$folder" sound)
[[ -n "$sound_dir" ]] || sound_dir=sound
mkdir -p "$folder/$sound_dir"

# Program data: placed when missing, updated when still as placed, left alone when the player replaced it (also
# under another letter case, which the game opens just the same).
program_files=(question.txt)
for wav in "$data"/sound/*.wav; do
    [[ -f "$wav" ]] && program_files+=("sound/$(basename "$wav")")
done
for name in "${program_files[@]}"; do
    source_file="$data/$name"
    if [[ "$name" == */* ]]; then
        dir="$folder/$sound_dir"
    else
        dir="$folder"
    fi
    leaf=${name##*/}
    entry=$(resolve "$dir" "$leaf")
    if [[ -z "$entry" ]]; then
        place "$source_file" "$dir/$leaf"
        remember "$name" "$(sum_of "$source_file")"
    elif [[ "$entry" == "$leaf" && -f "$dir/$leaf" && ! -L "$dir/$leaf" ]]; then
        current=$(sum_of "$dir/$leaf")
        if cmp -s -- "$source_file" "$dir/$leaf"; then
            # Already as installed: the record follows, also after a start interrupted between copy and record.
            [[ "${placed[$name]:-}" == "$current" ]] || remember "$name" "$current"
        elif [[ "$current" == "${placed[$name]:-}" ]]; then
            place "$source_file" "$dir/$leaf"
            remember "$name" "$(sum_of "$source_file")"
        fi
    fi
done

# The player's data: made fresh when missing, in any letter case, and never touched otherwise.
for name in results.txt number.txt; do
    if [[ -z "$(resolve "$folder" "$name")" ]]; then
        place "$data/$name" "$folder/$name"
    fi
done

[[ $prepare_only -eq 1 ]] && exit 0
cd "$folder"
exec "$program"

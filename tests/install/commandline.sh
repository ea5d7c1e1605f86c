#!/usr/bin/env bash
# kelvo-export's man page and bash completion against the program itself: every option that
# --help lists is documented in the man page, and the completion offers each option of the
# options table once, the units, the default colour, only folders after -o, and shot files and
# folders as paths. The help fits a terminal of 80 columns.
#   commandline.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$(cd "${1:?usage: commandline.sh SOURCE_DIR BUILD_DIR}" && pwd)
build_dir=$(cd "${2:?usage: commandline.sh SOURCE_DIR BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

# shellcheck source=checks.sh
. "$(dirname "$0")/checks.sh"

page="$source_dir/packaging/man/kelvo-export.1"
completion="$source_dir/packaging/completion/kelvo-export"
help=$("$build_dir/bin/kelvo-export" --help)

# ---- The man page ---------------------------------------------------------------------------
mapfile -t options < <(grep -oE '(^|[ ,])--[a-z][a-z-]*' <<<"$help" | tr -d ' ,' | sort -u)
check "--help lists options (${#options[@]})" test "${#options[@]}" -ge 5
for option in "${options[@]}"; do
    check "man page documents $option" grep -qF -- "${option//-/\\-}" "$page"
done
check "every line of --help fits in 80 columns" test -z "$(awk 'length > 80' <<<"$help")"
check "man page renders without warnings" \
    test -z "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"

# ---- The bash completion ----------------------------------------------------------------------
# Completes the words of a command line in a folder and prints the offers, one a line.
complete_line() { # complete_line FOLDER WORD...
    local folder=$1
    shift
    (
        cd "$folder"
        PATH="$build_dir/bin:$PATH" bash --norc --noprofile -c '
            . /usr/share/bash-completion/bash_completion
            . "$0"
            COMP_WORDS=("$@")
            COMP_CWORD=$(($# - 1))
            COMP_LINE="$*"
            COMP_POINT=${#COMP_LINE}
            _kelvo_export kelvo-export "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
            printf "%s\n" "${COMPREPLY[@]}" | sort' "$completion" kelvo-export "$@"
    )
}
mkdir -p "$work/card/DCIM"
touch "$work/card/IR_0001.bmp" "$work/card/IR_0002.BMP" "$work/card/notes.txt"

# The table's options: the "Options:" part of --help.
table=$(sed -n '/^Options:/,/^$/p' <<<"$help" | grep -oE '^ +(-[a-z], )?--[a-z][a-z-]*' |
    grep -oE -- '--[a-z][a-z-]*' | sort)
check "options from --help" grep -qx -- '--csv' <(complete_line "$work" --c)
check "each option of the table once" test "$(complete_line "$work" -)" = "$table"
check "--summary offers standard output" grep -qx -- '-' <(complete_line "$work" --summary '')
default_colour=$(grep -oE 'Default: #[0-9a-f]{6}' <<<"$help" | cut -c10-)
for option in --isotherm-colour --isotherm-color; do
    check "the default colour $default_colour after $option" \
        grep -qxF -- "\\$default_colour" <(complete_line "$work" "$option" '')
done
check "the units C and F" test "$(complete_line "$work" --unit '' | paste -sd' ')" = "C F"
check "the palettes after --palette" test "$(complete_line "$work" --palette '' | paste -sd' ')" \
    = "$("$build_dir/bin/kelvo-export" --png --palette none x -o y 2>&1 |
        sed -n 's/.*one of \(.*\), not.*/\1/p' | tr -d ',' | tr ' ' '\n' | sort | paste -sd' ')"
check "the isotherm's forms after --isotherm" \
    test "$(complete_line "$work" --isotherm b | paste -sd' ')" = "below: between:"
check "only folders after -o" test "$(complete_line "$work/card" -o '')" = "DCIM"
check "shot files and folders as paths" \
    test "$(complete_line "$work/card" --csv '' | paste -sd' ')" = "DCIM IR_0001.bmp IR_0002.BMP"

finish_checks

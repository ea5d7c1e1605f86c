#!/usr/bin/env bash
# Prints manuals with mkmanual and reads them back with poppler's tools: the user manual of the
# build folder, and a small manual with pictures, a contents list and chapters several pages
# apart.
#   manual.sh BUILD_DIR
set -euo pipefail
build_dir=$(cd "${1:?usage: manual.sh BUILD_DIR}" && pwd)
mkmanual=$build_dir/bin/mkmanual
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

# shellcheck source=checks.sh
. "$(dirname "$0")/checks.sh"

pages_of() { pdfinfo "$1" | sed -n 's/^Pages: *//p'; }
page_text() { pdftotext -layout -f "$2" -l "$2" "$1" -; }

# Every contents line "Title ... N" names a chapter that starts on page N.
contents_match_pages() { # contents_match_pages PDF TITLE...
    local pdf=$1
    shift
    local contents title page
    contents=$(page_text "$pdf" 1)
    for title in "$@"; do
        page=$(echo "$contents" | sed -n "s/^ *$title  *\([0-9][0-9]*\) *$/\1/p" | head -n1)
        if [ -z "$page" ]; then
            echo "  no contents line for \"$title\"" >&2
            return 1
        fi
        # The chapter heading is a line of its own on that page.
        if ! page_text "$pdf" "$page" | grep -x " *$title *" >/dev/null; then
            echo "  \"$title\" is not a heading on page $page" >&2
            return 1
        fi
    done
}

every_page_numbered() { # every_page_numbered PDF
    local pdf=$1 total page
    total=$(pages_of "$pdf")
    for page in $(seq 1 "$total"); do
        page_text "$pdf" "$page" | grep "Page $page of $total" >/dev/null || {
            echo "  page $page has no footer \"Page $page of $total\"" >&2
            return 1
        }
    done
}

# The share of a rendered page's pixels near a colour, in per cent.
colour_share() { # colour_share PDF PAGE COLOUR
    pdftoppm -png -r 50 -f "$2" -l "$2" "$1" "$work/render"
    convert "$work"/render*.png -alpha off -fuzz 12% -fill white +opaque "$3" -fill black \
        -opaque "$3" -format '%[fx:(1 - mean) * 100]' info:
    rm -f "$work"/render*.png
}
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
info_is() { [ "$(pdfinfo "$1" | sed -n "s/^$2: *//p")" = "$3" ]; } # info_is PDF FIELD VALUE
text_has() { pdftotext "$1" - | grep -F "$2" >/dev/null; }
fonts_embedded() { ! pdffonts "$1" | tail -n +3 | awk '{ print $(NF - 4) }' | grep -x no >/dev/null; }
image_sizes() { pdfimages -list "$1" | awk '$3 == "image" { print $4 "x" $5 }' | sort -u | paste -sd' '; }
fails() { ! "$@" 2>/dev/null; }

# ---- The user manual the build printed ---------------------------------------------------
manual="$build_dir/bin/Software User Manual.pdf"
check "the build printed the user manual" test -s "$manual"
check "its title" info_is "$manual" Title "Kelvo Software User Manual"
check "A4 pages" info_is "$manual" "Page size" "595 x 842 pts (A4)"
check "at least six pages ($(pages_of "$manual"))" test "$(pages_of "$manual")" -ge 6
check "every font embedded" fonts_embedded "$manual"
check "contents point at the chapters" contents_match_pages "$manual" \
    "Getting started" "The viewer and its tools" "Settings and language" "Troubleshooting"
check "every page numbered" every_page_numbered "$manual"

# ---- A small manual: pictures, a missing picture, contents, page numbers ---------------------
mkdir -p "$work/doc/pics"
convert -size 640x400 xc:'#2050d0' "$work/doc/pics/shown.png"
convert -size 32x32 xc:'#20c020' "$work/doc/pics/icon.png"
{
    printf '# Fixture Manual\n\nAn opening paragraph.\n\n## Contents\n\n'
    printf -- '- [First part](#first-part)\n- [Second part](#second-part)\n\n'
    printf '## First part\n\nPress ![](pics/icon.png) to go on.\n\n'
    printf '![The shown picture](pics/shown.png "Caption of the shown picture")\n\n'
    printf '![Not there](pics/missing.png "Caption of the missing picture")\n\n'
    for i in $(seq 1 60); do
        printf 'Paragraph %d fills the first part with enough words to need a line.\n\n' "$i"
    done
    printf '## Second part\n\n| Column | Value |\n| --- | --- |\n| a | 1 |\n'
} >"$work/doc/manual.md"

if "$mkmanual" "$work/doc/manual.md" "$work/fixture.pdf" 2>"$work/mkmanual.log"; then
    echo "ok: mkmanual prints the fixture"
else
    cat "$work/mkmanual.log" >&2
    fail "mkmanual prints the fixture"
fi
check "the missing picture is named" grep -q 'pics/missing.png' "$work/mkmanual.log"
fixture=$work/fixture.pdf
check "title from the first heading" info_is "$fixture" Title "Fixture Manual"
check "the found pictures are in, the missing one left out ($(image_sizes "$fixture"))" \
    test "$(image_sizes "$fixture")" = "32x32 640x400"
check "caption of the shown picture" text_has "$fixture" "Caption of the shown picture"
check "no caption for the missing picture" \
    fails text_has "$fixture" "Caption of the missing picture"
shown_page=$(for p in $(seq 1 "$(pages_of "$fixture")"); do
    if page_text "$fixture" "$p" | grep 'Caption of the shown picture' >/dev/null; then
        echo "$p"
    fi
done | head -n1)
check "the picture is drawn on its page" at_least "$(colour_share "$fixture" "${shown_page:-1}" '#2050d0')" 8
check "the icon is drawn in the text" at_least "$(colour_share "$fixture" "${shown_page:-1}" '#20c020')" 0.01
check "chapters several pages apart" test "$(pages_of "$fixture")" -ge 3
check "contents point at the chapters" contents_match_pages "$fixture" "First part" "Second part"
check "every page numbered" every_page_numbered "$fixture"

# ---- Failures keep what is there -------------------------------------------------------------
echo "an earlier manual" >"$work/kept.pdf"
check "a missing source fails" fails "$mkmanual" "$work/none.md" "$work/kept.pdf"
check "and keeps the earlier PDF" grep -qx 'an earlier manual' "$work/kept.pdf"
check "an unwritable target fails" \
    fails "$mkmanual" "$work/doc/manual.md" "$work/no/such/folder/x.pdf"

# A real disk that fills while the manual is written: a small tmpfs in a mount namespace of its
# own, with room for half of the manual.
if [ "$(id -u)" -ne 0 ] || ! command -v unshare >/dev/null; then
    echo "skip: a full disk needs root to mount a tmpfs in a private mount namespace"
else
    need=$(stat -c %s "$work/fixture.pdf")
    mkdir -p "$work/full"
    unshare -m sh -c '
        mount --make-rprivate / && mount -t tmpfs -o size=$(( $3 / 1024 * 2 + 64 ))k tmpfs "$1" || exit 3
        echo "an earlier manual" >"$1/manual.pdf"
        free=$(( $(stat -f -c "%a * %S" "$1") ))
        head -c $(( free - $3 / 2 )) /dev/zero >"$1/.filler"
        "$2" "$4" "$1/manual.pdf" 2>"$5/full.log"
        echo $? >"$5/full.status"
        cp "$1/manual.pdf" "$5/full-kept.pdf"
        ls -A "$1" >"$5/full.files"
    ' full "$work/full" "$mkmanual" "$need" "$work/doc/manual.md" "$work"
    check "a full disk fails" test "$(cat "$work/full.status" 2>/dev/null)" = 1
    check "and says why" grep -q 'No space left on device' "$work/full.log"
    check "and keeps the earlier PDF" grep -qx 'an earlier manual' "$work/full-kept.pdf"
    check "and leaves nothing behind" test "$(tr '\n' ' ' <"$work/full.files")" = ".filler manual.pdf "
fi

finish_checks

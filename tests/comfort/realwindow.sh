#!/usr/bin/env bash
# What only a real window shows, driven with xdotool on a private X server of 1280 x 800, in
# English and in German, and in German on a screen at twice the scale (2560 x 1600 pixels, the
# same 1280 x 800 to the window): the window sized to the screen shows Directory where the
# source bar puts it (a click opens the folder dialog); keys take the window system's own path
# (Left and Right step through the shots, R picks the rectangle tool, Ctrl+, opens the settings,
# Ctrl+Q closes Kelvo); and a rectangle dragged with the real mouse is kept for its shot.
# A folder is dropped on the window from another program (kelvo-dragsource) through the X
# server's own drag and drop, and taken as a copy though the source proposes a move. The shot is
# named on the command line as a file manager names it: a percent-encoded file:// URI of a
# folder with a non-ASCII name.
#   realwindow.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../install/checks.sh"

for tool in Xvfb xdotool sha256sum; do
    command -v "$tool" >/dev/null ||
        { echo "FAIL: $tool is not installed (scripts/deps)" >&2; exit 1; }
done

work=$(mktemp -d)
source "$here/../install/xsession.sh"
trap 'stop_session; rm -rf "$work"' EXIT

# A copy of the program, so its options.xml is written beside the copy, not into the build.
mkdir -p "$work/prog"
cp -r "$build/bin/Kelvo" "$build/bin/Lib" "$build/bin/GER.qm" "$build/bin/translations" \
    "$work/prog/"
card="$work/Kälte Karte #1"
"$build/bin/mkshot" "$card" >/dev/null
shot=$card/DCIM/100IMAGE/IR_0006.bmp
first="Kelvo v1.03 – IR_0006.bmp"
test -f "$shot"

# file:///... with every byte but letters, digits and -./_ percent-encoded.
uri_of() {
    local out= byte
    for byte in $(printf '%s' "$1" | od -An -v -tx1); do
        case $byte in
        2[d-f] | 3[0-9] | 4[1-9a-f] | 5[0-9a] | 5f | 6[1-9a-f] | 7[0-9a]) out+=$(printf "\\x$byte") ;;
        *) out+=%${byte^^} ;;
        esac
    done
    printf 'file://%s' "$out"
}
shot_uri=$(uri_of "$shot")
case $shot_uri in *%C3%A4*%20*%23*) ;; *) echo "FAIL: the URI $shot_uri is not encoded" >&2; exit 1 ;; esac

x() { DISPLAY="$display" xdotool "$@"; }
title() { x getwindowname "$window" 2>/dev/null; }
title_is() { [ "$(title)" = "$1" ]; }
title_is_not() { [ "$(title)" != "$1" ]; }
windows() { x search --onlyvisible --pid "$kelvo_pid" 2>/dev/null | wc -l; }
windows_are() { [ "$(windows)" -eq "$1" ]; }
find_window() {
    window=$(x search --onlyvisible --name '^Kelvo v1\.03' 2>/dev/null | head -n1)
    [ -n "$window" ]
}
find_source() {
    source_window=$(x search --onlyvisible --name '^Kelvo drag source$' 2>/dev/null | head -n1)
    [ -n "$source_window" ]
}
sized() { x getwindowgeometry "$window" 2>/dev/null | grep -q "Geometry: ${width}x$height"; }
fill_screen() {
    sized || { x windowmove "$window" 0 0 windowsize "$window" "$width" "$height" && false; }
}

for pass in "English 1" "German 1" "German 2"; do
    read -r language scale <<<"$pass"
    width=$((1280 * scale)) height=$((800 * scale))
    echo "--- $language at scale $scale"
    stop_session
    rm -f "$work/display"
    start_xvfb "${width}x$height"
    mkdir -p "$work/runtime-drag"
    chmod 700 "$work/runtime-drag"
    home=$work/home-$language-$scale
    mkdir -p "$home" "$work/runtime-$language-$scale"
    chmod 700 "$work/runtime-$language-$scale"
    rm -f "$work/prog/options.xml"
    if [ "$language" = German ]; then
        printf '<?xml version="1.0"?>\n<options><Language>GER</Language></options>\n' \
            >"$work/prog/options.xml"
    fi
    (
        cd "$work"
        exec env -i PATH=/usr/bin:/bin DISPLAY="$display" QT_QPA_PLATFORM=xcb HOME="$home" \
            XDG_RUNTIME_DIR="$work/runtime-$language-$scale" LANG=C.UTF-8 QT_SCALE_FACTOR="$scale" \
            ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} \
            ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} "$work/prog/Kelvo" "$shot_uri"
    ) >"$work/kelvo-$language-$scale.log" 2>&1 &
    kelvo_pid=$!
    window=
    if ! wait_for 120 find_window; then
        cat "$work/kelvo-$language-$scale.log" >&2
        fail "$language ${scale}x: no window came up"
        continue
    fi
    check "$language ${scale}x: the shot of the command line's file:// URI is shown" \
        wait_for 60 title_is "$first"

    # No window manager here: the window is put onto the whole screen as a maximised one is,
    # again until it sticks, since the program may still set its own geometry as it starts.
    check "$language ${scale}x: the window fills the ${width} x $height screen" \
        wait_for 30 fill_screen
    x windowfocus --sync "$window"

    # Keys through the X server's own input path, to the focused window.
    x key Right
    check "$language ${scale}x: Right shows the next shot" wait_for 30 title_is_not "$first"
    x key Left
    check "$language ${scale}x: Left goes back" wait_for 30 title_is "$first"

    # R picks the rectangle; the mouse drags one over the middle of the picture. Stepping to the
    # next shot keeps it for this one.
    x key r
    x mousemove --window "$window" $((560 * scale)) $((400 * scale)) mousedown 1 \
        mousemove --window "$window" $((620 * scale)) $((440 * scale)) \
        mousemove --window "$window" $((700 * scale)) $((500 * scale)) mouseup 1
    x key Right
    check "$language ${scale}x: the next shot again" wait_for 30 title_is_not "$first"

    x key ctrl+comma
    check "$language ${scale}x: Ctrl+, opens the settings" wait_for 30 windows_are 2
    x key Escape
    check "$language ${scale}x: Escape closes them" wait_for 30 windows_are 1

    # Directory stands in the source bar's second row, in view at 1280 pixels.
    x windowfocus --sync "$window"
    x mousemove --window "$window" $((40 * scale)) $((95 * scale)) click 1
    check "$language ${scale}x: clicking Directory opens the folder dialog" \
        wait_for 30 windows_are 2
    x key Escape
    check "$language ${scale}x: the folder dialog closes" wait_for 30 windows_are 1

    # A folder dragged from another program (as from a file manager) and dropped on the window
    # opens as Directory opens it. The source stands over the window's bottom right corner.
    if [ "$scale" = 1 ]; then
        (exec env DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime-drag" \
            "$build/bin/kelvo-dragsource" "$card/DCIM/101IMAGE") >"$work/drag.log" 2>&1 &
        source_pid=$!
        if wait_for 60 find_source; then
            x windowmove --sync "$source_window" 1040 620
            x mousemove --window "$source_window" 100 75 mousedown 1
            for point in "1000 600" "800 400" "640 300" "650 310"; do
                sleep 0.3
                x mousemove $point
            done
            sleep 0.3
            x mouseup 1
            check "$language ${scale}x: a folder dropped from another program opens" \
                wait_for 30 title_is "Kelvo v1.03 – 101IMAGE"
        else
            fail "$language ${scale}x: the drag source did not come up"
        fi
        wait "$source_pid" || true
        check "$language ${scale}x: the drop was taken as a copy, not a move" \
            grep -qx copied "$work/drag.log"
    fi

    x windowfocus --sync "$window"
    x key ctrl+q
    if wait_for 60 kelvo_ended; then
        status=0
        wait "$kelvo_pid" || status=$?
        check "$language ${scale}x: Ctrl+Q ends Kelvo normally (exit status $status)" \
            test "$status" -eq 0
    else
        fail "$language ${scale}x: Ctrl+Q did not end Kelvo"
        kill -KILL "$kelvo_pid" 2>/dev/null || true
    fi
    kelvo_pid=
    kept=$home/.local/share/kelvo/annotations/$(sha256sum "$shot" | cut -d' ' -f1).json
    check "$language ${scale}x: the dragged rectangle is kept for IR_0006.bmp" \
        grep -q '"Rectangle"' "$kept"
done
finish_checks

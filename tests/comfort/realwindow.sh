#!/usr/bin/env bash
# What only a real window shows, driven with xdotool on a private X server of 1280 x 800, in
# English and in German: the window sized to the screen shows Directory where the source bar
# puts it (a click opens the folder dialog); keys take the window system's own path (Left and
# Right step through the shots, R picks the rectangle tool, Ctrl+, opens the settings, Ctrl+Q
# closes Kelvo); and a rectangle dragged with the real mouse is kept for its shot.
# Dropping files needs a drag source of the desktop's and is tested with Qt's drop events.
#   realwindow.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../install/checks.sh"

for tool in Xvfb xdotool sha256sum; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/deps)" >&2; exit 1; }
done

work=$(mktemp -d)
source "$here/../install/xsession.sh"
trap 'stop_session; rm -rf "$work"' EXIT

# A copy of the program, so its options.xml is written beside the copy, not into the build.
mkdir -p "$work/prog"
cp -r "$build/bin/Kelvo" "$build/bin/Lib" "$build/bin/GER.qm" "$build/bin/translations" \
    "$work/prog/"
"$build/bin/mkshot" "$work/card" >/dev/null
shot=$work/card/DCIM/100IMAGE/IR_0006.bmp
test -f "$shot"

start_xvfb 1280x800
x() { DISPLAY="$display" xdotool "$@"; }
title() { x getwindowname "$window" 2>/dev/null; }
title_is() { [ "$(title)" = "$1" ]; }
title_is_not() { [ "$(title)" != "$1" ]; }
windows() { x search --onlyvisible --pid "$kelvo_pid" 2>/dev/null | wc -l; }
windows_are() { [ "$(windows)" -eq "$1" ]; }
sized() { x getwindowgeometry "$window" 2>/dev/null | grep -q 'Geometry: 1280x800'; }

for language in English German; do
    echo "--- $language"
    home=$work/home-$language
    mkdir -p "$home" "$work/runtime-$language"
    chmod 700 "$work/runtime-$language"
    rm -f "$work/prog/options.xml"
    if [ "$language" = German ]; then
        printf '<?xml version="1.0"?>\n<options><Language>GER</Language></options>\n' \
            >"$work/prog/options.xml"
    fi
    (
        cd "$work"
        exec env -i PATH=/usr/bin:/bin DISPLAY="$display" QT_QPA_PLATFORM=xcb HOME="$home" \
            XDG_RUNTIME_DIR="$work/runtime-$language" LANG=C.UTF-8 \
            ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} \
            ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} "$work/prog/Kelvo" "$shot"
    ) >"$work/kelvo-$language.log" 2>&1 &
    kelvo_pid=$!
    window=
    find_window() { window=$(x search --onlyvisible --name '^Kelvo v1\.03' 2>/dev/null | head -n1); [ -n "$window" ]; }
    if ! wait_for 120 find_window; then
        cat "$work/kelvo-$language.log" >&2
        fail "$language: no window came up"
        continue
    fi
    check "$language: the shot of the command line is shown" \
        wait_for 60 title_is "Kelvo v1.03 – IR_0006.bmp"

    # No window manager here: the window is put onto the whole screen as a maximised one is.
    x windowmove "$window" 0 0 windowsize "$window" 1280 800
    check "$language: the window fills the 1280 x 800 screen" wait_for 30 sized
    x windowfocus --sync "$window"

    # Keys through the X server's own input path, to the focused window.
    x key Right
    check "$language: Right shows the next shot" wait_for 30 title_is_not "Kelvo v1.03 – IR_0006.bmp"
    x key Left
    check "$language: Left goes back" wait_for 30 title_is "Kelvo v1.03 – IR_0006.bmp"

    # R picks the rectangle; the mouse drags one over the middle of the picture. Stepping to the
    # next shot keeps it for this one.
    x key r
    x mousemove --window "$window" 560 400 mousedown 1 mousemove --window "$window" 620 440 \
        mousemove --window "$window" 700 500 mouseup 1
    x key Right
    check "$language: the next shot again" wait_for 30 title_is_not "Kelvo v1.03 – IR_0006.bmp"

    x key ctrl+comma
    check "$language: Ctrl+, opens the settings" wait_for 30 windows_are 2
    x key Escape
    check "$language: Escape closes them" wait_for 30 windows_are 1

    # Directory stands in the source bar's second row, in view at 1280 pixels.
    x windowfocus --sync "$window"
    x mousemove --window "$window" 40 95 click 1
    check "$language: clicking Directory opens the folder dialog" wait_for 30 windows_are 2
    x key Escape
    check "$language: the folder dialog closes" wait_for 30 windows_are 1

    x windowfocus --sync "$window"
    x key ctrl+q
    if wait_for 60 kelvo_ended; then
        status=0
        wait "$kelvo_pid" || status=$?
        check "$language: Ctrl+Q ends Kelvo normally (exit status $status)" test "$status" -eq 0
    else
        fail "$language: Ctrl+Q did not end Kelvo"
        kill -KILL "$kelvo_pid" 2>/dev/null || true
    fi
    kelvo_pid=
    kept=$home/.local/share/kelvo/annotations/$(sha256sum "$shot" | cut -d' ' -f1).json
    check "$language: the dragged rectangle is kept for IR_0006.bmp" \
        grep -q '"Rectangle"' "$kept"
done
finish_checks

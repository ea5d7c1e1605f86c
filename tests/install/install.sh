#!/usr/bin/env bash
# Installs a build tree into a temporary prefix and checks the installed Kelvo: the layout, the
# desktop entry, the launchers, and a real start under a private X server — the window comes up,
# SIGTERM closes it the normal way, and options.xml is written next to the program.
#   install.sh BUILD_DIR
set -euo pipefail
build_dir=$(cd "${1:?usage: install.sh BUILD_DIR}" && pwd)

work=$(mktemp -d)
kelvo_pid=
xvfb_pid=
# The install records what it wrote in the build folder's install_manifest.txt; a user's own
# install has its list there, which this temporary one must not replace.
manifest="$build_dir/install_manifest.txt"
[ -f "$manifest" ] && cp -p "$manifest" "$work/manifest.saved"
cleanup() {
    [ -n "$kelvo_pid" ] && kill -KILL "$kelvo_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    if [ -f "$work/manifest.saved" ]; then
        cp -p "$work/manifest.saved" "$manifest"
    else
        rm -f "$manifest"
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=checks.sh
. "$(dirname "$0")/checks.sh"

# Waits until a command succeeds, polling; false after the timeout (seconds).
wait_for() { # wait_for TIMEOUT COMMAND...
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

prefix="$work/prefix with blank"
app="$prefix/lib/kelvo"

echo "Installing $build_dir into $prefix"
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" ||
    { cat "$work/install.log" >&2; exit 1; }

# ---- Layout -------------------------------------------------------------------------------
check "program in the application folder" test -x "$app/Kelvo"
for plugin in "$build_dir"/bin/Lib/*.so; do
    name=$(basename "$plugin")
    check "plug-in Lib/$name" test -f "$app/Lib/$name"
done
check "German program texts GER.qm" test -s "$app/GER.qm"
check "Qt's German texts translations/qt_de.qm" test -s "$app/translations/qt_de.qm"
is_pdf() { pdfinfo "$1" >/dev/null 2>&1; }
check "manual next to the program" is_pdf "$app/Software User Manual.pdf"
check "launcher on the path" test -x "$prefix/bin/kelvo"
check "no settings before the first start" test ! -e "$app/options.xml"

desktop="$prefix/share/applications/kelvo.desktop"
check "desktop entry" test -f "$desktop"
check "desktop entry passes desktop-file-validate" desktop-file-validate "$desktop"
exec_line=$(grep '^Exec=' "$desktop" || true)
check "desktop entry runs the installed launcher" \
    test "$exec_line" = "Exec=\"$prefix/bin/kelvo\""
check "desktop entry names the icon" grep -qx 'Icon=kelvo' "$desktop"
check "desktop entry categories" grep -qx 'Categories=Graphics;Science;' "$desktop"

is_png() { [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ]; }
check "icon 48x48" is_png "$prefix/share/icons/hicolor/48x48/apps/kelvo.png"
check "icon 256x256" is_png "$prefix/share/icons/hicolor/256x256/apps/kelvo.png"

# ---- kelvo-export through its link, from another folder, with relative paths ---------------
if [ -x "$build_dir/bin/kelvo-export" ]; then
    check "kelvo-export on the path" test -x "$prefix/bin/kelvo-export"
    mkdir -p "$work/elsewhere"
    "$build_dir/bin/mkshot" "$work/elsewhere/card" >/dev/null
    # The same card through the build tree's program and through the installed link, which
    # must find its plug-in in the application folder and take paths relative to the caller.
    "$build_dir/bin/kelvo-export" --json -q "$work/elsewhere/card" -o "$work/expected" \
        >/dev/null 2>&1 || true
    (cd "$work/elsewhere" && "$prefix/bin/kelvo-export" --json -q card -o out) \
        >"$work/export.log" 2>&1 || true
    expected=$(cd "$work/expected" && find . -name '*.json' | sort)
    written=$(cd "$work/elsewhere/out" 2>/dev/null && find . -name '*.json' | sort || true)
    check "installed kelvo-export writes the card ($(echo "$written" | grep -c . || true) files)" \
        test -n "$expected" -a "$written" = "$expected"
fi

# ---- A real start under a private X server ------------------------------------------------
# Xvfb picks a free display itself and writes its number into fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
if ! wait_for 30 test -s "$work/display"; then
    cat "$work/xvfb.log" >&2
    fail "Xvfb did not start"
    exit 1
fi
display=":$(head -n1 "$work/display")"

mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
# Started from a folder of its own, as a desktop menu would; the launcher finds the rest.
(
    cd "$work/home"
    exec env -u QT_QPA_PLATFORM DISPLAY="$display" QT_QPA_PLATFORM=xcb HOME="$work/home" \
        XDG_RUNTIME_DIR="$work/runtime" "$prefix/bin/kelvo"
) >"$work/kelvo.log" 2>&1 &
kelvo_pid=$!

# A child that has ended stays a zombie until it is waited for: that counts as ended.
kelvo_running() {
    [ -r "/proc/$kelvo_pid/stat" ] &&
        [ "$(sed -E 's/.*\) ([A-Za-z]).*/\1/' "/proc/$kelvo_pid/stat")" != Z ]
}
window_up() {
    DISPLAY="$display" xdotool search --onlyvisible --name '^Kelvo v1\.03$' >/dev/null 2>&1
}
# Polls for the window while Kelvo runs; a Kelvo that ends (a plug-in missing) fails at once.
started_or_ended() { window_up || ! kelvo_running; }
wait_for 120 started_or_ended || true
if window_up; then
    echo "ok: window \"Kelvo v1.03\" is up"
else
    kelvo_running || echo "Kelvo ended before its window came up" >&2
    cat "$work/kelvo.log" >&2
    fail "window \"Kelvo v1.03\" did not come up"
    exit 1
fi

# The launcher replaced itself with the program, so the launcher's process is Kelvo.
check "the launcher runs Kelvo in its own process" \
    test "$(readlink -f "/proc/$kelvo_pid/exe")" = "$(readlink -f "$app/Kelvo")"
check "Kelvo runs in its application folder" \
    test "$(readlink -f "/proc/$kelvo_pid/cwd")" = "$(readlink -f "$app")"

kill -TERM "$kelvo_pid"
ended() { ! kelvo_running; }
if wait_for 60 ended; then
    status=0
    wait "$kelvo_pid" || status=$?
    kelvo_pid=
    check "Kelvo ends normally on SIGTERM (exit status $status)" test "$status" -eq 0
else
    cat "$work/kelvo.log" >&2
    fail "Kelvo did not end within 60 s of SIGTERM"
    exit 1
fi

options="$app/options.xml"
if [ -f "$options" ]; then
    echo "ok: options.xml written next to the program"
    elements=$(grep -oE '<(Geometry|State|Language|ShapeColor|PreDir|PreExportDir)[ />]' "$options" |
        tr -d '<>/ ' | paste -sd, -)
    check "options.xml holds the six elements in order ($elements)" \
        test "$elements" = "Geometry,State,Language,ShapeColor,PreDir,PreExportDir"
    check "options.xml has the root element options" grep -q '^<options>' "$options"
    check "options.xml keeps the window's geometry" grep -qE '<Geometry>[0-9a-f]+</Geometry>' "$options"
    check "options.xml has the default shape colour" grep -q '<ShapeColor>#ff0000</ShapeColor>' "$options"
else
    cat "$work/kelvo.log" >&2
    fail "options.xml was not written in $app"
fi

finish_checks

#!/usr/bin/env bash
# Installs a build tree into a temporary prefix and checks the installed Kelvo: the layout, the
# desktop entry, the launchers, and real starts under a private X server — the window comes up,
# SIGTERM closes it the normal way, and options.xml is written next to the program, or in
# ~/.config/kelvo for a user who cannot write to the program's folder.
#   install.sh BUILD_DIR
set -euo pipefail
build_dir=$(cd "${1:?usage: install.sh BUILD_DIR}" && pwd)

work=$(mktemp -d)
# The install records what it wrote in the build folder's install_manifest.txt; a user's own
# install has its list there, which this temporary one must not replace.
manifest="$build_dir/install_manifest.txt"
[ -f "$manifest" ] && cp -p "$manifest" "$work/manifest.saved"
cleanup() {
    stop_session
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
# shellcheck source=xsession.sh
. "$(dirname "$0")/xsession.sh"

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
check "no Qt catalogues the program does not use" \
    test "$(ls "$app/translations")" = "qt_de.qm"
is_pdf() { pdfinfo "$1" >/dev/null 2>&1; }
check "manual next to the program" is_pdf "$app/Software User Manual.pdf"
check "launcher on the path" test -x "$prefix/bin/kelvo"
check "no settings before the first start" test ! -e "$app/options.xml"

desktop="$prefix/share/applications/org.kelvo.kelvo.desktop"
check "desktop entry" test -f "$desktop"
check "desktop entry passes desktop-file-validate" desktop-file-validate "$desktop"
exec_line=$(grep '^Exec=' "$desktop" || true)
check "desktop entry runs the installed launcher" \
    test "$exec_line" = "Exec=\"$prefix/bin/kelvo\" %F"
# Shots are BMP files; folders stay with the file manager.
check "desktop entry offers shots, not folders" grep -qx 'MimeType=image/bmp;' "$desktop"
check "desktop entry names the icon" grep -qx 'Icon=kelvo' "$desktop"
check "desktop entry has one main category" grep -qx 'Categories=Graphics;Viewer;' "$desktop"
check "desktop entry has German keywords" grep -q '^Keywords\[de\]=Wärmebild;' "$desktop"
check "desktop entry is named after the AppStream ID" \
    grep -qx "  <launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" \
    "$prefix/share/metainfo/org.kelvo.kelvo.metainfo.xml"
metainfo="$prefix/share/metainfo/org.kelvo.kelvo.metainfo.xml"
for part in '<url type="homepage">https://' '<developer_name>' '<screenshot type="default">' \
    '<release version="1.03" date=' '<li>'; do
    check "AppStream metadata holds $part" grep -qF "$part" "$metainfo"
done
if command -v appstreamcli >/dev/null; then
    check "AppStream metadata passes appstreamcli validate --pedantic" \
        appstreamcli validate --no-net --pedantic "$metainfo"
fi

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
    # Pictures come from the picture module, installed beside the program.
    check "picture module beside kelvo-export" test -f "$app/kelvo-export-pictures.so"
    (cd "$work/elsewhere" && "$prefix/bin/kelvo-export" --png -q card -o pictures) \
        >"$work/png.log" 2>&1 || true
    pictures=$(cd "$work/elsewhere/pictures" 2>/dev/null && find . -name '*.png' | sort || true)
    check "installed kelvo-export writes the card's pictures" \
        test -n "$pictures" -a "$pictures" = "${expected//.json/.png}"
fi

# ---- The launcher's arguments, with a program that prints what it gets -------------------------
mkdir -p "$work/stub/bin" "$work/stub/lib/kelvo" "$work/caller/card"
cp "$prefix/bin/kelvo" "$work/stub/bin/kelvo"
printf '#!/bin/sh\npwd\nprintf "%%s\\n" "$@"\n' >"$work/stub/lib/kelvo/Kelvo"
chmod +x "$work/stub/lib/kelvo/Kelvo"
touch "$work/caller/IR_0001.bmp"
got=$(cd "$work/caller" && "$work/stub/bin/kelvo" card IR_0001.bmp missing -style fusion /abs)
expected=$(printf '%s\n' "$work/stub/lib/kelvo" "$work/caller/card" "$work/caller/IR_0001.bmp" \
    missing -style fusion /abs)
check "the launcher makes existing relative paths absolute and passes the rest as they are" \
    test "$got" = "$expected"
# After "--" every word is a path, one that starts with a dash too; "--" itself is passed on.
touch "$work/caller/-name.bmp" "$work/caller/-style"
got=$(cd "$work/caller" && "$work/stub/bin/kelvo" -style fusion -- -name.bmp -style -- missing)
expected=$(printf '%s\n' "$work/stub/lib/kelvo" -style fusion -- "$work/caller/-name.bmp" \
    "$work/caller/-style" -- missing)
check "the launcher passes -- and takes every word after it as a path" test "$got" = "$expected"

# ---- A real start under a private X server ------------------------------------------------
start_xvfb
mkdir -p "$work/home"
# Started from a folder of its own, as a desktop menu would; the launcher finds the rest.
start_kelvo self "$work/home" "$work/home" "$prefix/bin/kelvo"

# The launcher replaced itself with the program, so the launcher's process is Kelvo.
check "the launcher runs Kelvo in its own process" \
    test "$(readlink -f "/proc/$kelvo_pid/exe")" = "$(readlink -f "$app/Kelvo")"
check "Kelvo runs in its application folder" \
    test "$(readlink -f "/proc/$kelvo_pid/cwd")" = "$(readlink -f "$app")"
close_kelvo

# A build for a system package (KELVO_SETTINGS_PER_USER) keeps them per user even here.
per_user=$(sed -n 's/^KELVO_SETTINGS_PER_USER:BOOL=//p' "$build_dir/CMakeCache.txt" 2>/dev/null || true)
if [ "$per_user" = ON ]; then
    options="$work/home/.config/kelvo/options.xml"
    check "nothing written next to the program" test ! -e "$app/options.xml"
else
    options="$app/options.xml"
fi
if [ -f "$options" ]; then
    echo "ok: options.xml written to $options"
    check_options_file "$options"
else
    cat "$work/kelvo.log" >&2
    fail "options.xml was not written to $options"
fi

# ---- A user who cannot write to the program's folder ----------------------------------------
# root may write anywhere, so this runs as nobody. The settings go to ~/.config/kelvo, created
# at close, and the file next to the program stays as it was.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    chmod 755 "$work"
    nobody_home="$work/nobody"
    mkdir -p "$nobody_home"
    chown 65534:65534 "$nobody_home"
    before=$(sha256sum "$options" 2>/dev/null || true)
    start_kelvo 65534 "$nobody_home" "$nobody_home" "$prefix/bin/kelvo"
    close_kelvo
    if [ -f "$nobody_home/.config/kelvo/options.xml" ]; then
        echo "ok: options.xml written to ~/.config/kelvo"
        check_options_file "$nobody_home/.config/kelvo/options.xml"
    else
        cat "$work/kelvo.log" >&2
        fail "options.xml was not written to ~/.config/kelvo of a user who cannot write to $app"
    fi
    check "the program's own options.xml is untouched" \
        test "$(sha256sum "$options" 2>/dev/null || true)" = "$before"
else
    echo "skipped: the read-only program folder needs root and setpriv to start Kelvo as nobody"
fi

finish_checks

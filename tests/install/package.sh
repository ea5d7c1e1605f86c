#!/usr/bin/env bash
# Builds the Debian package from a copy of the source tree, checks it with lintian, unpacks it
# into a scratch root with dpkg -x and starts the unpacked Kelvo under a private X server as an
# unprivileged user who cannot write to the program's folder: closing it must write
# ~/.config/kelvo/options.xml, with no warning.
#   package.sh SOURCE_DIR BUILD_DIR
# scripts/package builds in BUILD_DIR/debian-package (removed afterwards), never in the source
# tree; the fixed path lets ccache, when the build folder uses it, find earlier builds.
set -euo pipefail
source_dir=$(cd "${1:?usage: package.sh SOURCE_DIR BUILD_DIR}" && pwd)
build_dir=$(cd "${2:?usage: package.sh SOURCE_DIR BUILD_DIR}" && pwd)

package_dir="$build_dir/debian-package"
work=$(mktemp -d)
cleanup() {
    stop_session
    rm -rf "$work" "$package_dir"
}
trap cleanup EXIT

# shellcheck source=checks.sh
. "$(dirname "$0")/checks.sh"
# shellcheck source=xsession.sh
. "$(dirname "$0")/xsession.sh"

version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
deb="$package_dir/kelvo_${version}_${arch}.deb"

# ---- Build from a copy ----------------------------------------------------------------------
# What a build in the source tree would leave there, and beside it.
build_leftovers() {
    local found=()
    for path in "$source_dir"/obj-* "$source_dir/debian/kelvo" "$source_dir/debian/.debhelper" \
        "$source_dir/debian/files" "$source_dir/debian/debhelper-build-stamp" \
        "$source_dir/debian/kelvo.substvars" "$source_dir"/../kelvo_"${version}"_*; do
        [ -e "$path" ] && found+=("$path")
    done
    printf '%s\n' "${found[@]}"
}
leftovers_before=$(build_leftovers)
rm -rf "$package_dir"

# The build folder's compiler launcher (ccache) serves the package build too.
launcher=$(sed -n 's/^CMAKE_CXX_COMPILER_LAUNCHER:[A-Z]*=//p' "$build_dir/CMakeCache.txt" 2>/dev/null || true)
if [ -n "$launcher" ] && [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ]; then
    export CMAKE_CXX_COMPILER_LAUNCHER=$launcher
fi

echo "Building the package in $package_dir"
start=$SECONDS
if ! DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" KELVO_SKIP_DEPS=1 \
    "$source_dir/scripts/package" "$package_dir" >"$work/build.log" 2>&1; then
    tail -n 60 "$work/build.log" >&2
    fail "scripts/package (dpkg-buildpackage) failed"
    exit 1
fi
echo "ok: dpkg-buildpackage built $(basename "$deb") in $((SECONDS - start)) s"
check "the package file is there" test -s "$deb"
check "the build's copy of the sources is gone" test ! -e "$package_dir/kelvo-${version%-*}"
check "the build left the source tree alone" test "$(build_leftovers)" = "$leftovers_before"

# ---- lintian: no error, and every warning overridden in debian/ with a reason --------------
# Run as nobody where possible: lintian unpacks what it checks and advises against root.
# The build's files are copied into a folder nobody may read, whatever the build folder allows.
lintian_as=()
checked="$package_dir"
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    checked="$work/lintian/in"
    mkdir -p "$checked"
    cp "$package_dir"/kelvo*_"${version}"_* "$checked/"
    chown -R 65534:65534 "$work/lintian"
    chmod 755 "$work"
    lintian_as=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$work/lintian"
        TMPDIR="$work/lintian")
fi
# Shown overrides count as failures for --fail-on, so the tags are read from the output: an
# overridden warning is listed as O:, one that is not as W:.
lintian_status=0
"${lintian_as[@]}" lintian --display-info --show-overrides --tag-display-limit 0 \
    "$checked/kelvo_${version}_${arch}.changes" >"$work/lintian.log" 2>&1 || lintian_status=$?
check "lintian runs (exit status $lintian_status)" test "$lintian_status" -eq 0
check "lintian finds no error and no warning that is not overridden" \
    test -z "$(grep -E '^[EW]: ' "$work/lintian.log" || true)"
sed 's/^/  lintian: /' "$work/lintian.log"

# ---- What the package holds ------------------------------------------------------------------
dpkg-deb -c "$deb" | awk '{ sub(/^\./, "", $6); print $6 }' >"$work/contents"
for path in /usr/bin/kelvo /usr/bin/kelvo-export /usr/lib/kelvo/Kelvo /usr/lib/kelvo/kelvo-export \
    /usr/lib/kelvo/kelvo-export-pictures.so \
    /usr/lib/kelvo/GER.qm "/usr/lib/kelvo/Software" /usr/lib/kelvo/translations \
    /usr/share/applications/org.kelvo.kelvo.desktop /usr/share/metainfo/org.kelvo.kelvo.metainfo.xml \
    /usr/share/man/man1/kelvo.1.gz /usr/share/man/man1/kelvo-export.1.gz \
    /usr/share/bash-completion/completions/kelvo-export \
    /usr/share/icons/hicolor/scalable/apps/kelvo.svg \
    /usr/share/icons/hicolor/48x48/apps/kelvo.png /usr/share/icons/hicolor/256x256/apps/kelvo.png \
    /usr/share/doc/kelvo/copyright; do
    check "package holds $path" grep -q "^$path" "$work/contents"
done
for plugin in "$build_dir"/bin/Lib/*.so; do
    check "package holds Lib/$(basename "$plugin")" \
        grep -qx "/usr/lib/kelvo/Lib/$(basename "$plugin")" "$work/contents"
done
check "package holds no test, benchmark or build tool" \
    test -z "$(grep -E '/(tst_|bench_|mkshot|mkmanual|viewshot|kelvo-screenshot|fake)' "$work/contents" || true)"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt5widgets5 fonts-liberation2 fonts-wqy-zenhei xdg-utils qttranslations5-l10n; do
    check "depends on $needed" grep -q "$needed" <<<"$depends"
done
echo "Package: $(stat -c %s "$deb") bytes, Installed-Size: $(dpkg-deb -f "$deb" Installed-Size) KiB"

# ---- Unpacked into a scratch root --------------------------------------------------------------
root="$work/root"
dpkg -x "$deb" "$root"
app="$root/usr/lib/kelvo"
desktop="$root/usr/share/applications/org.kelvo.kelvo.desktop"
# Qt's German texts are qttranslations5-l10n's, through a link that is resolved on the system.
link=$(readlink "$app/translations")
check "translations/ leads to Qt's German texts ($link)" \
    test -s "$(cd /usr/lib && realpath -m "kelvo/$link")/qt_de.qm"
check "desktop entry passes desktop-file-validate" desktop-file-validate "$desktop"
check "AppStream metadata passes appstreamcli validate" \
    appstreamcli validate --no-net "$root/usr/share/metainfo/org.kelvo.kelvo.metainfo.xml"
for page in kelvo kelvo-export; do
    check "man page $page(1) renders without warnings" \
        test -z "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
done
check "kelvo-export runs from the package" \
    grep -q '1.03' <(QT_QPA_PLATFORM=offscreen "$root/usr/bin/kelvo-export" --version 2>&1)
"$build_dir/bin/mkshot" "$work/card" >/dev/null
check "kelvo-export draws pictures with the package's picture module" \
    "$root/usr/bin/kelvo-export" --png -q "$work/card/DCIM/100IMAGE" -o "$work/pictures"

# The desktop entry's command, with its field codes dropped, run inside the scratch root.
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -n1)
read -r -a command <<<"${exec_line//%[fFuU]/}"
command[0]="$root${command[0]//\"/}"
check "the desktop entry names the installed launcher" test -x "${command[0]}"

# The scratch root belongs to root: nobody may read it but not write to the program's folder.
chmod 755 "$work"
home="$work/home"
mkdir -p "$home"
chown 65534:65534 "$home"
check "the program's folder is not writable for nobody" \
    setpriv --reuid=65534 --regid=65534 --clear-groups test ! -w "$app"
start_xvfb
start_kelvo 65534 "$home" "$home" "${command[@]}"
close_kelvo
options="$home/.config/kelvo/options.xml"
if [ -f "$options" ]; then
    echo "ok: closing wrote ~/.config/kelvo/options.xml"
    check_options_file "$options"
else
    cat "$work/kelvo.log" >&2
    fail "~/.config/kelvo/options.xml was not written"
fi
check "nothing was written into the program's folder" test ! -e "$app/options.xml"
check "Kelvo printed no warning" test ! -s "$work/kelvo.log"
sed 's/^/  kelvo: /' "$work/kelvo.log"

finish_checks

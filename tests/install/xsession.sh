# Shared by the install and package tests: a private X server, an installed Kelvo started on it
# as a chosen user, and a graceful close with SIGTERM. Sourced after checks.sh, not run.
# Needs: $work (a scratch folder the caller removes).

xvfb_pid=
kelvo_pid=
display=

# Waits until a command succeeds, polling; false after the timeout (seconds).
wait_for() { # wait_for TIMEOUT COMMAND...
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

# Waits for each to end: an X server still shutting down can take its display number back from
# the next one (its clean-up removes the socket and lock of that number).
stop_session() {
    if [ -n "$kelvo_pid" ]; then
        kill -KILL "$kelvo_pid" 2>/dev/null || true
        wait "$kelvo_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    kelvo_pid=
    xvfb_pid=
}

start_xvfb() { # start_xvfb [WIDTHxHEIGHT], by default 1280x1024
    # Xvfb picks a free display itself and writes its number into fd 3.
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp 3>"$work/display" \
        2>"$work/xvfb.log" &
    xvfb_pid=$!
    if ! wait_for 30 test -s "$work/display"; then
        cat "$work/xvfb.log" >&2
        fail "Xvfb did not start"
        exit 1
    fi
    display=":$(head -n1 "$work/display")"
}

# A child that has ended stays a zombie until it is waited for: that counts as ended.
kelvo_running() {
    [ -r "/proc/$kelvo_pid/stat" ] &&
        [ "$(sed -E 's/.*\) ([A-Za-z]).*/\1/' "/proc/$kelvo_pid/stat" 2>/dev/null)" != Z ]
}
window_up() {
    DISPLAY="$display" xdotool search --onlyvisible --name '^Kelvo v1\.03$' >/dev/null 2>&1
}
started_or_ended() { window_up || ! kelvo_running; }
kelvo_ended() { ! kelvo_running; }

# Starts a command (an installed launcher) in FOLDER with HOME=HOME_DIR as USER (a user id, or
# "self" for the caller), and waits for the window. Its output goes to $work/kelvo.log.
start_kelvo() { # start_kelvo USER HOME_DIR FOLDER COMMAND...
    local user=$1 home=$2 folder=$3
    shift 3
    local as=()
    [ "$user" = self ] || as=(setpriv --reuid="$user" --regid="$user" --clear-groups)
    mkdir -p "$work/runtime-$user"
    chmod 700 "$work/runtime-$user"
    [ "$user" = self ] || chown "$user:$user" "$work/runtime-$user"
    (
        cd "$folder"
        exec env -i PATH=/usr/bin:/bin DISPLAY="$display" QT_QPA_PLATFORM=xcb HOME="$home" \
            XDG_RUNTIME_DIR="$work/runtime-$user" LANG=C.UTF-8 \
            ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} \
            ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} "${as[@]}" "$@"
    ) >"$work/kelvo.log" 2>&1 &
    kelvo_pid=$!
    # Polls for the window while Kelvo runs; a Kelvo that ends (a plug-in missing) fails at once.
    wait_for 120 started_or_ended || true
    if window_up; then
        echo "ok: window \"Kelvo v1.03\" is up"
    else
        kelvo_running || echo "Kelvo ended before its window came up" >&2
        cat "$work/kelvo.log" >&2
        fail "window \"Kelvo v1.03\" did not come up"
        exit 1
    fi
}

# Asks Kelvo to close with SIGTERM, as a logout does. A warning box (settings not written) would
# keep it open, so ending in time also says that no warning came up.
close_kelvo() {
    kill -TERM "$kelvo_pid"
    if wait_for 60 kelvo_ended; then
        local status=0
        wait "$kelvo_pid" || status=$?
        kelvo_pid=
        check "Kelvo ends normally on SIGTERM (exit status $status)" test "$status" -eq 0
    else
        cat "$work/kelvo.log" >&2
        DISPLAY="$display" xdotool search --onlyvisible --name '.' getwindowname %@ >&2 || true
        fail "Kelvo did not end within 60 s of SIGTERM"
        exit 1
    fi
}

# The six elements of a complete options.xml, in order.
check_options_file() { # check_options_file PATH
    local options=$1 elements
    elements=$(grep -oE '<(Geometry|State|Language|ShapeColor|PreDir|PreExportDir)[ />]' "$options" |
        tr -d '<>/ ' | paste -sd, -)
    check "options.xml holds the six elements in order ($elements)" \
        test "$elements" = "Geometry,State,Language,ShapeColor,PreDir,PreExportDir"
    check "options.xml has the root element options" grep -q '^<options>' "$options"
    check "options.xml keeps the window's geometry" grep -qE '<Geometry>[0-9a-f]+</Geometry>' "$options"
    check "options.xml has the default shape colour" grep -q '<ShapeColor>#ff0000</ShapeColor>' "$options"
}

# shellcheck shell=bash
# Wine environment shared by tests/wine/run-under-wine.sh and tools/run.sh.
# Sourced, not run: it exports the environment and defines orva_wine_* functions.
#
# One prefix serves every run. Runs hold a shared lock on it while they use it;
# the first use builds the prefix under an exclusive lock, and the last run out
# stops its wineserver, so concurrent runs neither race nor kill each other.

ORVA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

export WINEPREFIX=${ORVA_WINEPREFIX:-$ORVA_ROOT/build/wine-prefix}
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko download prompts.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Code page 932, as on a Japanese Windows.
export LANG=ja_JP.UTF-8
export LC_ALL=ja_JP.UTF-8
# Where Debian installs its Wine programs, named once for all of them.
ORVA_WINE_DIR=/usr/lib/wine
export WINESERVER=$ORVA_WINE_DIR/wineserver64

ORVA_WINE=$ORVA_WINE_DIR/wine64
# The 32-bit loader (wine32:i386): wine64 hands i686 programs to it.
ORVA_WINE32=$ORVA_WINE_DIR/wine
ORVA_WINE_LOCK=$WINEPREFIX.lock
ORVA_WINE_STAMP=$WINEPREFIX/.orva-prefix-ready
# Bump when the prefix settings below change, so old prefixes are set up again.
ORVA_WINE_STAMP_VERSION=1
# A prefix booted without the 32-bit Wine lacks its half (syswow64), so once
# that Wine is installed the prefix is built anew, and both runs share it.
if [[ -x $ORVA_WINE32 ]]; then
    ORVA_WINE_STAMP_VERSION+=" i386"
fi
ORVA_WINE_LOCK_FD=
ORVA_XVFB_PID=
ORVA_XVFB_LOG=

orva_wine_die() {
    echo "wine: $*" >&2
    exit 1
}

# Wine takes its locale from LANG; without the generated locale it silently
# falls back to C and the ANSI code page is no longer 932.
orva_wine_check_locale() {
    if ! locale -a 2>/dev/null | grep -qiE '^ja_JP\.utf-?8$'; then
        orva_wine_die "locale ja_JP.UTF-8 is missing; generate it with:" \
            "sed -i 's/^# *ja_JP.UTF-8/ja_JP.UTF-8/' /etc/locale.gen && locale-gen"
    fi
}

# True while the process exists and is not a zombie waiting to be reaped.
orva_pid_alive() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
    [[ -n $state && $state != Z ]]
}

orva_wine_prefix_ready() {
    [[ -f $ORVA_WINE_STAMP && $(cat "$ORVA_WINE_STAMP") == "$ORVA_WINE_STAMP_VERSION" ]]
}

# Runs a command without our lock descriptor: wineserver and the services
# outlive the run, and holding the lock they would keep the last run out from
# ever stopping them.
orva_without_lock() {
    if [[ -n $ORVA_WINE_LOCK_FD ]]; then
        "$@" {ORVA_WINE_LOCK_FD}>&-
    else
        "$@"
    fi
}

# Every Wine call here runs with its stdio on /dev/null: the background services
# it may start would otherwise keep our caller's pipes open.
orva_wine_quiet() {
    local seconds=$1
    shift
    orva_without_lock timeout -k 10 "$seconds" "$@" </dev/null >/dev/null 2>&1
}

orva_wine_build_prefix() {
    echo "wine: setting up the prefix $WINEPREFIX (once)" >&2
    # A prefix of ours set up for another Wine: start from nothing rather than
    # trust wineboot to add what is missing. Only ours carry the stamp.
    if [[ -f $ORVA_WINE_STAMP ]]; then
        orva_wine_quiet 30 "$WINESERVER" -k || true
        orva_wine_quiet 30 "$WINESERVER" -w || true
        rm -rf "$WINEPREFIX"
    fi
    orva_wine_quiet 300 "$ORVA_WINE" wineboot --init ||
        orva_wine_die "wineboot --init failed or timed out"
    # Dialogs ask for "ＭＳ Ｐゴシック"; IPAPGothic has the same metrics class.
    orva_wine_quiet 60 "$ORVA_WINE" reg add 'HKCU\Software\Wine\Fonts\Replacements' \
        /v 'ＭＳ Ｐゴシック' /t REG_SZ /d IPAPGothic /f ||
        orva_wine_die "could not set the font replacement"
    # Without a window manager an unmanaged window closes at once; managed ones
    # wait two seconds for a WM that never answers.
    orva_wine_quiet 60 "$ORVA_WINE" reg add 'HKCU\Software\Wine\X11 Driver' \
        /v Managed /t REG_SZ /d N /f ||
        orva_wine_die "could not set X11 Driver Managed=N"
    # Caption buttons are drawn with Marlett.
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" ||
        orva_wine_die "could not copy marlett.ttf (package fonts-wine)"
    orva_wine_quiet 60 "$ORVA_WINE" reg query 'HKCU\Software\Wine\Fonts\Replacements' \
        /v 'ＭＳ Ｐゴシック' || orva_wine_die "font replacement not readable back"
    # The registry reaches user.reg only when the server ends.
    orva_wine_quiet 60 "$WINESERVER" -k || true
    orva_wine_quiet 60 "$WINESERVER" -w || true
    echo "$ORVA_WINE_STAMP_VERSION" >"$ORVA_WINE_STAMP"
}

# Takes the shared lock on the prefix for the rest of the caller's life,
# building the prefix first when it is not ready.
orva_wine_setup_prefix() {
    mkdir -p "$(dirname "$WINEPREFIX")"
    exec {ORVA_WINE_LOCK_FD}>"$ORVA_WINE_LOCK"
    flock -w 600 -s "$ORVA_WINE_LOCK_FD" || orva_wine_die "timed out waiting for $ORVA_WINE_LOCK"
    if orva_wine_prefix_ready; then
        return 0
    fi
    flock -u "$ORVA_WINE_LOCK_FD"
    flock -w 600 -x "$ORVA_WINE_LOCK_FD" || orva_wine_die "timed out waiting for $ORVA_WINE_LOCK"
    if ! orva_wine_prefix_ready; then
        orva_wine_build_prefix
    fi
    flock -s "$ORVA_WINE_LOCK_FD"
}

# The i686 build needs the 32-bit Wine, which needs a kernel that runs 32-bit
# programs: where either is missing, say which, rather than leave it to Wine's
# own unclear failure.
orva_wine_check_i386() {
    local why status=0
    why=$("$ORVA_ROOT/tools/probe-i386.py") || status=$?
    case $status in
    0) ;;
    1) orva_wine_die "the i686 build cannot run on this machine: $why (make test skips it here)" ;;
    *) orva_wine_die "cannot tell whether this machine runs 32-bit programs" ;;
    esac
    [[ -x $ORVA_WINE32 ]] ||
        orva_wine_die "$ORVA_WINE32 is missing; tools/install-deps.sh installs wine32:i386"
}

# Starts the prefix's wineserver and its background services before the
# program, so they never inherit the program's stdout (ctest would wait on it).
orva_wine_start_services() {
    # Fails when a server for the prefix already runs, which serves as well.
    orva_wine_quiet 60 "$WINESERVER" -p || true
    orva_wine_quiet 120 "$ORVA_WINE" cmd /c exit || orva_wine_die "wine cmd /c exit failed or timed out"
}

# Starts one 32-bit program first: it proves the 32-bit side of the prefix
# works, and its first start (loading the i386 libraries) is not counted
# against the first test's time limit.
orva_wine_start_i386() {
    orva_wine_quiet 120 "$ORVA_WINE" 'C:\windows\syswow64\cmd.exe' /c exit ||
        orva_wine_die "the 32-bit cmd.exe of the prefix did not run"
}

# Stops the wineserver only when no other run still holds the prefix.
orva_wine_stop_services() {
    [[ -n $ORVA_WINE_LOCK_FD ]] || return 0
    if flock -n -x "$ORVA_WINE_LOCK_FD"; then
        orva_wine_quiet 30 "$WINESERVER" -k || true
        orva_wine_quiet 30 "$WINESERVER" -w || true
    fi
    exec {ORVA_WINE_LOCK_FD}>&-
    ORVA_WINE_LOCK_FD=
}

# A private Xvfb: -displayfd lets the server pick a free display number, so
# two runs never clash. Sets DISPLAY and ORVA_XVFB_PID. Needs the prefix lock.
orva_xvfb_start() {
    local fdfile display="" i
    fdfile=$(mktemp)
    ORVA_XVFB_LOG=$(mktemp)
    # Called with the prefix lock held (orva_wine_setup_prefix first); Xvfb
    # must not inherit it.
    Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -noreset \
        9>"$fdfile" </dev/null >/dev/null 2>"$ORVA_XVFB_LOG" {ORVA_WINE_LOCK_FD}>&- &
    ORVA_XVFB_PID=$!
    for ((i = 0; i < 750; i++)); do
        display=$(head -n 1 "$fdfile")
        [[ -n $display ]] && break
        orva_pid_alive "$ORVA_XVFB_PID" || break
        sleep 0.02
    done
    rm -f "$fdfile"
    if [[ -z $display ]]; then
        cat "$ORVA_XVFB_LOG" >&2
        orva_xvfb_stop
        orva_wine_die "Xvfb did not start within 15 s"
    fi
    export DISPLAY=":$display"
}

orva_xvfb_stop() {
    local i
    [[ -n $ORVA_XVFB_PID ]] || return 0
    kill "$ORVA_XVFB_PID" 2>/dev/null || true
    for ((i = 0; i < 250; i++)); do
        orva_pid_alive "$ORVA_XVFB_PID" || break
        sleep 0.02
    done
    if orva_pid_alive "$ORVA_XVFB_PID"; then
        kill -KILL "$ORVA_XVFB_PID" 2>/dev/null || true
    fi
    wait "$ORVA_XVFB_PID" 2>/dev/null || true
    ORVA_XVFB_PID=
    rm -f "$ORVA_XVFB_LOG"
}

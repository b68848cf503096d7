#!/bin/bash
# Runs one Windows program under Wine in the project's test prefix and exits
# with its status. Used by CTest for every Wine-run test.
#
#   run-under-wine.sh [--display] [--shots DIR] [--timeout SECS] [--i386] -- PROGRAM [ARGS...]
#
#   --display      start a private Xvfb for the program and stop it afterwards
#   --shots DIR    afterwards convert every DIR/*.bmp to .png and drop the .bmp
#   --timeout SECS kill the program after SECS seconds (default 900; 0: no limit)
#   --i386         the run tests an i686 build: check that 32-bit programs run
#
# Environment: ORVA_WINEPREFIX overrides the prefix (default build/wine-prefix).
set -euo pipefail

usage() {
    sed -n '5,10p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

with_display=0
with_i386=0
shots_dir=
program_timeout=900
while (($#)); do
    case $1 in
    --display) with_display=1 ;;
    --shots)
        (($# >= 2)) || usage
        shots_dir=$2
        shift
        ;;
    --timeout)
        if (($# < 2)) || [[ ! $2 =~ ^[0-9]+$ ]]; then
            usage
        fi
        program_timeout=$2
        shift
        ;;
    --i386) with_i386=1 ;;
    --) shift; break ;;
    *) usage ;;
    esac
    shift
done
(($# >= 1)) || usage

# shellcheck source=tests/wine/wine-env.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"

watcher_pid=
program_pid=
# shellcheck disable=SC2317  # called from the EXIT trap
cleanup() {
    if [[ -n $program_pid ]]; then
        kill "$program_pid" 2>/dev/null || true
        program_pid=
    fi
    if [[ -n $watcher_pid ]]; then
        kill "$watcher_pid" 2>/dev/null || true
        watcher_pid=
    fi
    orva_wine_stop_services
    orva_xvfb_stop
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

[[ -f $1 ]] || orva_wine_die "no program at $1"
orva_wine_check_locale
if ((with_i386)); then
    orva_wine_check_i386
fi
orva_wine_setup_prefix
if ((with_display)); then
    orva_xvfb_start
fi

# If this script is killed outright (SIGKILL skips the trap), the watcher still
# stops our Xvfb and wineserver. It drops our lock first, so it counts as a
# holder only once we are gone.
parent=$$
(
    exec {ORVA_WINE_LOCK_FD}>&-
    # shellcheck disable=SC2030  # the watcher's own copy
    ORVA_WINE_LOCK_FD=
    trap 'exit 0' TERM
    while kill -0 "$parent" 2>/dev/null; do
        sleep 1
    done
    exec {ORVA_WINE_LOCK_FD}>"$ORVA_WINE_LOCK"
    orva_wine_stop_services
    [[ -n $ORVA_XVFB_PID ]] && kill "$ORVA_XVFB_PID" 2>/dev/null
) </dev/null >/dev/null 2>&1 &
watcher_pid=$!

orva_wine_start_services
if ((with_i386)); then
    orva_wine_start_i386
fi

# In the background, so a signal to this script runs its trap at once
# instead of after the program; timeout 0 means no limit.
# shellcheck disable=SC2031  # ours, not the watcher's
timeout -k 10 "$program_timeout" "$ORVA_WINE" "$@" </dev/null {ORVA_WINE_LOCK_FD}>&- &
program_pid=$!
status=0
wait "$program_pid" || status=$?
program_pid=
if ((program_timeout > 0 && (status == 124 || status == 137))); then
    echo "wine: $1 did not end within $program_timeout s and was killed" >&2
elif ((status != 0)); then
    # Said here too, so that a program that dies before writing anything
    # still leaves a line in the log.
    echo "wine: $1 ended with status $status" >&2
fi

if [[ -n $shots_dir && -d $shots_dir ]]; then
    shopt -s nullglob
    for bmp in "$shots_dir"/*.bmp; do
        if timeout 60 convert "$bmp" "${bmp%.bmp}.png"; then
            rm -f "$bmp"
        else
            echo "wine: could not convert $bmp" >&2
        fi
    done
fi

exit "$status"

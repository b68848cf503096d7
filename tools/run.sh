#!/bin/bash
# `make run`: starts the built ORVA.EXE under Wine in the test prefix.
#
# With DISPLAY set it runs on that display until the user closes it. Without
# one it uses a private Xvfb: orva_run_demo (tools/run_demo.cpp) presses 作成,
# the dialog is saved to build/screenshot.png, the password is printed and the
# program is closed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe=$root/build/win64/bin/ORVA.EXE
demo=$root/build/win64/bin/orva_run_demo.exe
shot_bmp=$root/build/screenshot.bmp
shot_png=$root/build/screenshot.png

if [[ ! -f $exe ]]; then
    echo "run: $exe is missing; build it first (cmake --build --preset win64)" >&2
    exit 1
fi

# shellcheck source=tests/wine/wine-env.sh
source "$root/tests/wine/wine-env.sh"

program_pid=
# shellcheck disable=SC2317  # called from the EXIT trap
cleanup() {
    if [[ -n $program_pid ]]; then
        kill "$program_pid" 2>/dev/null || true
    fi
    orva_wine_stop_services
    orva_xvfb_stop
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

orva_wine_check_locale
orva_wine_setup_prefix

if [[ -n ${DISPLAY:-} ]]; then
    orva_wine_start_services
    # In the background, so Ctrl-C or a signal runs the trap at once.
    "$ORVA_WINE" "$exe" </dev/null {ORVA_WINE_LOCK_FD}>&- &
    program_pid=$!
    status=0
    wait "$program_pid" || status=$?
    program_pid=
    exit "$status"
fi

if [[ ! -f $demo ]]; then
    echo "run: $demo is missing; it is built with the win64 preset" >&2
    exit 1
fi
orva_xvfb_start
orva_wine_start_services
rm -f "$shot_bmp" "$shot_png"
status=0
timeout -k 10 120 "$ORVA_WINE" "$demo" "$exe" "$shot_bmp" </dev/null {ORVA_WINE_LOCK_FD}>&- || status=$?
if [[ -f $shot_bmp ]]; then
    timeout 60 convert "$shot_bmp" "$shot_png" && rm -f "$shot_bmp"
    echo "run: screenshot in $shot_png" >&2
fi
exit "$status"

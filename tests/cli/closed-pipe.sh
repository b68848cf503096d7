#!/bin/bash
# Runs tarvolin.exe as `tarvolin.exe -n 1000000 | head -n 1`: the reader leaves
# after one line, long before the program is done (16 MB against a pipe
# buffer of kilobytes), so a later write always meets a closed pipe. The
# program must stop without a message and with status 1. For the Windows
# build, and for a native tarvolin started with SIGPIPE ignored: otherwise
# SIGPIPE ends it (status 141), as Unix programs are.
#
#   closed-pipe.sh RUNNER -- PROGRAM     (RUNNER: tests/wine/run-under-wine.sh)
set -uo pipefail

err=$(mktemp)
first=$(mktemp)
trap 'rm -f "$err" "$first"' EXIT

"$@" -n 1000000 -l 16 2>"$err" | head -n 1 >"$first"
status=${PIPESTATUS[0]}
# The Wine runner's own lines (a prefix it has to build first, the status it
# passes on) are not the program's.
sed -i -e '/^wine: setting up the prefix .* (once)$/d' -e '/^wine: .* ended with status [0-9]*$/d' "$err"

failed=0
if [[ $(tr -d '\r\n' <"$first" | wc -c) != 16 ]]; then
    echo "expected one 16-character line before the pipe closed, got: $(cat "$first")" >&2
    failed=1
fi
if [[ -s $err ]]; then
    echo "expected nothing on standard error, got:" >&2
    cat "$err" >&2
    failed=1
fi
if [[ $status != 1 ]]; then
    echo "expected status 1, got $status" >&2
    failed=1
fi
exit "$failed"

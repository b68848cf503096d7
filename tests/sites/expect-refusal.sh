#!/usr/bin/env bash
# expect-refusal.sh PATTERN COMMAND...: passes when COMMAND exits with 1,
# prints nothing on standard output and a line matching PATTERN (grep -E) on
# standard error.
set -uo pipefail
pattern=$1
shift
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
"$@" >"$out" 2>"$err"
status=$?
if [ "$status" -ne 1 ]; then
    echo "expected status 1, got $status" >&2
    cat "$err" >&2
    exit 1
fi
if [ -s "$out" ]; then
    echo "expected no output, got:" >&2
    cat "$out" >&2
    exit 1
fi
if ! grep -Eq -- "$pattern" "$err"; then
    echo "expected a message matching '$pattern', got:" >&2
    cat "$err" >&2
    exit 1
fi

#!/bin/bash
# Past a file size limit the write fails and tarvolin says so, with the
# system's reason and how many whole passwords the file holds, instead of
# SIGXFSZ ending it without a word, for passwords and passphrases.
#   file-size-limit.sh PROGRAM
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# ulimit -f counts blocks of 1024 bytes: 113 lines of 9 bytes fit, and 7 bytes of the 114th.
(ulimit -f 1 && exec env LC_ALL=C "$program" -n 100000 -l 8 >"$work/out" 2>"$work/err")
status=$?
failed=0
expected='tarvolin: Could not write to standard output: File too large; stopped after writing 113 whole passwords.'
if [[ $status != 1 ]]; then
    echo "status $status, expected 1" >&2
    failed=1
fi
if [[ $(<"$work/err") != "$expected" ]]; then
    printf 'standard error:\n%s\nexpected:\n%s\n' "$(<"$work/err")" "$expected" >&2
    failed=1
fi
size=$(stat -c %s "$work/out")
if [[ $size != 1024 ]]; then
    echo "the file holds $size bytes, expected the limit's 1024" >&2
    failed=1
fi

# Passphrases differ in length: the count is of the whole lines the file holds,
# not of those handed to the output's buffer.
(ulimit -f 1 && exec env LC_ALL=C "$program" -w 6 -n 30 >"$work/out" 2>"$work/err")
status=$?
lines=$(tr -cd '\n' <"$work/out" | wc -c)
expected="tarvolin: Could not write to standard output: File too large; stopped after writing $lines whole passwords."
if [[ $status != 1 || $(<"$work/err") != "$expected" ]]; then
    printf 'passphrases: status %s, standard error:\n%s\nexpected:\n%s\n' "$status" "$(<"$work/err")" "$expected" >&2
    failed=1
fi
if [[ $(stat -c %s "$work/out") != 1024 ]]; then
    echo "passphrases: the file holds $(stat -c %s "$work/out") bytes, expected the limit's 1024" >&2
    failed=1
fi
exit "$failed"

#!/bin/bash
# --wordlist - reads the list from standard input: the same passphrases as
# from a file, its refusals with the name -, and no more than a file may hold.
#   stdin-list.sh PROGRAM
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
run() { env LC_ALL=C "$program" "$@" >"$work/out" 2>"$work/err"; }
expect() {  # what status out err
    if [[ $status != "$2" || $(<"$work/out") != "$3" || $(<"$work/err") != "$4" ]]; then
        printf '%s: status %s, standard output:\n%s\nstandard error:\n%s\n' \
            "$1" "$status" "$(<"$work/out")" "$(<"$work/err")" >&2
        failed=1
    fi
}

# Decomposed on the way in, in NFC on the way out.
printf 'e\xcc\x81lan\nkiwi\n' >"$work/list"
run --wordlist - --list-words <"$work/list"
status=$?
expect "listed" 0 $'\xc3\xa9lan\nkiwi' ""

run --wordlist "$work/list" --seed 7 -w 5 -n 3
from_file=$(<"$work/out")
said_for_file=$(<"$work/err")
run --wordlist - --seed 7 -w 5 -n 3 <"$work/list"
status=$?
expect "seeded" 0 "$from_file" "$said_for_file"
[[ -n $from_file ]] || { echo "seeded: no passphrases from the file" >&2; failed=1; }

printf 'apple\n\xc2\xa0\n' >"$work/refused"
run --wordlist - -w 3 <"$work/refused"
status=$?
expect "refused" 2 "" $'tarvolin: The word list -, line 2: a space other than the plain space (U+0020), U+00A0.'

# One byte past the limit is refused, before any of it is judged.
head -c $((16 * 1024 * 1024 + 1)) /dev/zero | tr '\0' 'a' >"$work/large"
run --wordlist - -w 3 <"$work/large"
status=$?
expect "too large" 2 "" $'tarvolin: The word list - is larger than 16 MiB.'

exit $failed

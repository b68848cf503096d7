#!/bin/bash
# The real program's --site runs: a password that ana.co.jp's rules accept,
# and a passphrase under apple.com's rules given by a URL, each with the
# note naming the rules used; an unknown site under --strict-site fails.
#
#   site.sh PROGRAM              the native build
#   site.sh RUNNER -- PROGRAM    (RUNNER: tests/wine/run-under-wine.sh)
set -uo pipefail

out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# Runs the program with the arguments; its lines in $out, without the
# carriage returns Windows writes, and its messages in $err.
run() {
    "${program[@]}" "$@" >"$out" 2>"$err"
    status=$?
    # The Wine runner's own lines are not the program's.
    sed -i -e '/^wine: setting up the prefix .* (once)$/d' -e '/^wine: .* ended with status [0-9]*$/d' \
        -e 's/\r$//' "$err" "$out"
}
program=("$@")

run --site ana.co.jp -n 5
((status == 0)) || fail "--site ana.co.jp: status $status: $(cat "$err")"
# In English or, as under the Wine runner's prefix, in Japanese.
note() { echo "tarvolin: (rules of $1|$1 の規則): "; }
grep -qxE "$(note 'ana\.co\.jp')minlength: 8; maxlength: 16; required: digit; required: upper,lower;" "$err" ||
    fail "--site ana.co.jp: no note of the rules used: $(cat "$err")"
[[ $(wc -l <"$out") == 5 ]] || fail "--site ana.co.jp: expected 5 lines, got: $(cat "$out")"
while read -r password; do
    [[ $password =~ ^[A-Za-z0-9]{8,16}$ && $password =~ [0-9] && $password =~ [A-Za-z] ]] ||
        fail "--site ana.co.jp: '$password' breaks its rules"
done <"$out"

run --site https://www.apple.com/account -w 4 --separator 0123456789 --word-case mixed
((status == 0)) || fail "the apple.com passphrase: status $status: $(cat "$err")"
grep -qE "^$(note 'apple\.com')" "$err" || fail "the apple.com passphrase: no note: $(cat "$err")"
phrase=$(cat "$out")
[[ $phrase =~ ^[A-Za-z]+[0-9][A-Za-z]+[0-9][A-Za-z]+[0-9][A-Za-z]+$ && $phrase =~ [A-Z] && $phrase =~ [a-z] ]] ||
    fail "the apple.com passphrase: '$phrase' is not 4 words in mixed case, joined by digits"

run --site example.invalid --strict-site
((status == 2)) || fail "--strict-site on an unknown site: status $status"
[[ -s $out ]] && fail "--strict-site on an unknown site wrote: $(cat "$out")"

((failed == 0)) || exit 1
echo "--site: ana.co.jp, apple.com and --strict-site as expected"

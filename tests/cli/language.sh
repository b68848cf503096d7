#!/bin/bash
# The real program chooses its language from the environment: English under
# C, Japanese under a Japanese locale or LANGUAGE=ja, word for word.
#
#   language.sh [RUNNER --] PROGRAM     (RUNNER: tests/wine/run-under-wine.sh)
# Under Wine the runner itself sets LC_ALL=ja_JP.UTF-8 (code page 932), so
# there LANGUAGE makes the English choice.
set -uo pipefail

english_usage=$'tarvolin: Unknown option: --bogus\nTry \'tarvolin --help\' for more information.'
japanese_usage=$'tarvolin: 不明なオプションです: --bogus\n使い方は tarvolin --help で確認できます。'

wine=0
[[ $# -gt 1 ]] && wine=1
if ((wine)); then
    cases=(
        "LANGUAGE=en|$english_usage"
        "LANGUAGE=ja|$japanese_usage"
        "LANGUAGE=C|$english_usage"
    )
else
    cases=(
        "LC_ALL=C|$english_usage"
        "LC_ALL=ja_JP.UTF-8|$japanese_usage"
        "LANGUAGE=ja LANG=ja_JP.UTF-8|$japanese_usage"
        "LANGUAGE=ja LC_ALL=C|$english_usage"
        "LANG=ja_JP.UTF-8 LC_MESSAGES=C|$english_usage"
    )
fi

failed=0
for row in "${cases[@]}"; do
    variables=${row%%|*}
    expected=${row#*|}
    # shellcheck disable=SC2086  # the variables are NAME=VALUE words
    got=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG $variables "$@" --bogus 2>&1 >/dev/null |
        tr -d '\r' | sed -e '/^wine: setting up the prefix .* (once)$/d' -e '/^wine: .* ended with status [0-9]*$/d')
    if [[ $got != "$expected" ]]; then
        printf 'under %s expected:\n%s\ngot:\n%s\n' "$variables" "$expected" "$got" >&2
        failed=1
    fi
done
exit "$failed"

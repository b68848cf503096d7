#!/usr/bin/env bash
# The completions' generator on an option table that has every value kind,
# the kinds no option of today's table has among them: a file or one of
# some names, as a list of words will be. Checks what bash and fish offer.
# Usage: check-completion-kinds.sh MAKE_COMPLETIONS
set -euo pipefail
generator=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A table as tarvolin_option_table prints it: long, short, kind, value
# name, words, description, and a description of each word where the
# table gives them.
table=$work/table
printf '#!/bin/sh\nprintf "%%s\\n" "$(cat "%s")"\n' "$work/rows" >"$table"
chmod +x "$table"
printf '%s\t%s\t%s\t%s\t%s\t%s\n' \
    --words -w text N '' 'how many words' \
    --wordlist '' file-or-word LIST 'eff-long eff-short ja' 'a built-in list or a file' \
    --list-words '' none '' '' 'list the built-in lists' >"$work/rows"
printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' \
    --word-case '' word CASE 'lower title upper mixed' 'the case of the words' \
    'all lower case' "the first letter's upper case" 'all upper case' 'lower or title' >>"$work/rows"
python3 "$generator" "$table" "$work" || fail "the generator refused the table"

mkdir "$work/lists" && touch "$work/lists/effish.txt" "$work/lists/other.txt"
cd "$work/lists"
# shellcheck source=tests/install/complete-line.bash
source "$here/complete-line.bash"
fish_line() {
    env HOME="$work" fish --no-config -c 'source $argv[1]; complete -C $argv[2]' "$work/tarvolin.fish" "$1" |
        cut -f1 | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
}
cases=(
    "tarvolin --wordlist e|eff-long eff-short effish.txt|eff-long eff-short effish.txt"
    "tarvolin --wordlist j|ja|ja"
    "tarvolin --wordlist=o|other.txt|--wordlist=other.txt"
    "tarvolin --word-case t|title|title"
    "tarvolin -w |-|-"
    "tarvolin --list|--list-words|--list-words"
)
for row in "${cases[@]}"; do
    IFS='|' read -r line bash_expected fish_expected <<<"$row"
    [[ $bash_expected == - ]] && bash_expected=
    [[ $fish_expected == - ]] && fish_expected=
    got=$(complete_line "$work/tarvolin.bash" "$line" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
    [[ $got == "$bash_expected" ]] || fail "bash: '$line' gave '$got', expected '$bash_expected'"
    got=$(fish_line "$line")
    [[ $got == "$fish_expected" ]] || fail "fish: '$line' gave '$got', expected '$fish_expected'"
done
# fish gives each word its own description: the table's, else what the
# option's text says in parentheses after the word, else the option's name
# and value (never the whole text of the option beside every word).
got=$(env HOME="$work" fish --no-config -c 'source $argv[1]; complete -C "tarvolin --word-case "' "$work/tarvolin.fish" |
    LC_ALL=C sort | tr '\t\n' ':;')
expected="lower:all lower case;mixed:lower or title;title:the first letter's upper case;upper:all upper case;"
[[ $got == "$expected" ]] || fail "fish: the words of --word-case are described as '$got', expected '$expected'"
sed -i 's/\tthe case of the words\t.*/\tlower (all lower case), title or upper (all upper case)/' "$work/rows"
python3 "$generator" "$table" "$work" || fail "the generator refused the table without word descriptions"
got=$(env HOME="$work" fish --no-config -c 'source $argv[1]; complete -C "tarvolin --word-case="' "$work/tarvolin.fish" |
    LC_ALL=C sort | tr '\t\n' ':;')
expected="--word-case=lower:all lower case;--word-case=mixed:--word-case CASE;--word-case=title:--word-case CASE;--word-case=upper:all upper case;"
[[ $got == "$expected" ]] || fail "fish: the words of --word-case are described as '$got', expected '$expected'"
# A table whose words and their descriptions disagree is refused.
printf '%s\t\t%s\t%s\t%s\t%s\t%s\n' --case word MODE 'upper lower' 'the case' 'upper only' >"$work/rows"
python3 "$generator" "$table" "$work" 2>/dev/null && fail "the generator took 2 words with 1 description"

((failures == 0)) || exit 1
echo "completion value kinds: ${#cases[@]} lines in bash and fish"

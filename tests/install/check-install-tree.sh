#!/usr/bin/env bash
# Installs the build into a scratch folder as `make install` does and checks
# what a user gets: tarvolin runs, says its version and speaks Japanese through
# its installed catalog, both man pages render cleanly (no warning, no lone
# backslash, no space the source did not write between Japanese characters)
# and name every option, and the bash, zsh and fish completions load in their
# shells, offer every option, complete values, and typed with Tab and Enter
# lead to commands that tarvolin accepts.
# Usage: check-install-tree.sh CMAKE BUILD_DIR VERSION
set -euo pipefail
cmake=$1 build=$2 version=$3

root=$build/install-tree-test
rm -rf "$root"
DESTDIR=$root "$cmake" --install "$build" --prefix /usr >/dev/null
usr=$root/usr
# The user's configuration file of the examples (HOME is $root) and of the
# completion of the profiles: profiles only, so that the other examples run
# as without it.
config_home=$root/.config
mkdir -p "$config_home/tarvolin"
printf '[profile work]\nlength = 20\nrequire = upper,lower,digit\n\n[profile phrase]\nwords = 6\n' \
    >"$config_home/tarvolin/config"
export XDG_CONFIG_HOME=$config_home
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

expected_files=(
    bin/tarvolin
    share/man/man1/tarvolin.1.gz
    share/man/ja/man1/tarvolin.1.gz
    share/bash-completion/completions/tarvolin
    share/zsh/vendor-completions/_tarvolin
    share/fish/vendor_completions.d/tarvolin.fish
    share/locale/ja/LC_MESSAGES/tarvolin.mo
)
for f in "${expected_files[@]}"; do
    [[ -f $usr/$f ]] || fail "not installed: /usr/$f"
done
unexpected=$(cd "$usr" && find . -type f | sed 's|^\./||' | grep -vxF -f <(printf '%s\n' "${expected_files[@]}") || true)
[[ -z $unexpected ]] || fail "installed but not expected: $unexpected"

# The version, then the copyright and the licence's name as LICENSE gives them.
licence=$(dirname "$0")/../../LICENSE
expected_version="tarvolin $version
$(grep -m1 '^Copyright ' "$licence")
$(head -n 1 "$licence"): free to use, copy, change and share; no warranty."
out=$(LC_ALL=C "$usr/bin/tarvolin" --version) || fail "tarvolin --version exited with $?"
[[ $out == "$expected_version" ]] || fail "tarvolin --version printed '$out', expected '$expected_version'"

# The language follows the locale, through the catalog installed beside it.
help_ja=$(LC_ALL=ja_JP.UTF-8 "$usr/bin/tarvolin" --help | head -n 1)
[[ $help_ja == '使い方: tarvolin [オプション]' ]] ||
    fail "under ja_JP.UTF-8 --help begins '$help_ja', not the Japanese usage line"
help_c=$(LC_ALL=C "$usr/bin/tarvolin" --help | head -n 1)
[[ $help_c == 'Usage: tarvolin [OPTION]...' ]] || fail "under C --help begins '$help_c'"

# Every long option that --help names, the list the other checks hold up, and
# the short ones its option lines give ("  -l, --length N").
help=$(LC_ALL=C "$usr/bin/tarvolin" --help)
mapfile -t options < <(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
((${#options[@]} >= 10)) || fail "--help names only ${#options[@]} long options: ${options[*]}"
mapfile -t short_options < <(sed -n 's/^  \(-[A-Za-z0-9]\), --.*/\1/p' <<<"$help" | sort -u)
((${#short_options[@]} >= 5)) || fail "--help names only ${#short_options[@]} short options: ${short_options[*]}"

# Each page as a user reads it: `man tarvolin` under the page's locale, at
# several widths. Its examples are one line each, whatever the width, and
# each runs as pasted.
examples_dir=$root/examples
mkdir -p "$examples_dir"
printf '\0\20\2\1' >"$examples_dir/Tarvolin.CFG"
man_page() { # LOCALE WIDTH
    env -i PATH="$PATH" HOME="$root" MANPATH="$usr/share/man" LANG="$1" MANWIDTH="$2" man tarvolin
}
for page in man/man1:C.UTF-8:EXAMPLES man/ja/man1:ja_JP.UTF-8:例; do
    IFS=: read -r page locale examples_title <<<"$page"
    gz=$usr/share/$page/tarvolin.1.gz
    [[ -f $gz ]] || continue
    # gzip -n: no name or time in the header (bytes 4 to 7 are the time).
    [[ $(od -An -tx1 -j3 -N5 "$gz" | tr -d ' ') == 0000000000 ]] ||
        fail "$page/tarvolin.1.gz stores a file name or time"
    # preconv turns UTF-8 into groff's own escapes (the Japanese page).
    warnings=$(zcat "$gz" | preconv -e utf-8 | groff -man -ww -z -Tutf8 2>&1) ||
        fail "groff failed on $page/tarvolin.1.gz"
    [[ -z $warnings ]] || fail "groff warns on $page/tarvolin.1.gz: $warnings"
    first_examples=
    for width in 60 80 100 132; do
        text=$(man_page "$locale" "$width" 2>"$root/man.err") || fail "man ($locale, $width columns) failed"
        [[ ! -s $root/man.err ]] || fail "man ($locale, $width columns) warns: $(<"$root/man.err")"
        # No lone backslash, no space between Japanese characters that the
        # source did not write, none beside 。 or 、.
        faults=$(python3 "$(dirname "$0")/check-man-text.py" <(zcat "$gz") <(printf '%s\n' "$text") 2>&1) ||
            fail "$page/tarvolin.1.gz renders badly at $width columns: $faults"
        # No word hyphenated at the end of a line (groff marks it with U+2010).
        ! grep -n -- '‐$' <<<"$text" ||
            fail "$page/tarvolin.1.gz hyphenates a word at $width columns"
        examples=$(sed -n "/^$examples_title\$/,/^[^ ]/s/^ \{7\}\(tarvolin .*\)/\1/p" <<<"$text")
        [[ -n $examples ]] || fail "$page/tarvolin.1.gz shows no example at $width columns"
        if [[ -z $first_examples ]]; then
            first_examples=$examples
        elif [[ $examples != "$first_examples" ]]; then
            fail "$page/tarvolin.1.gz shows other examples at $width columns: $examples"
        fi
    done
    for option in "${options[@]}"; do
        grep -q -- "$option" <<<"$text" || fail "$page/tarvolin.1.gz does not describe $option"
    done
    grep -q 'pwgen(1)' <<<"$text" || fail "$page/tarvolin.1.gz names no pwgen(1)"
    while IFS= read -r example; do
        out=$(cd "$examples_dir" && env -i PATH="$usr/bin:$PATH" HOME="$root" bash -c "$example" 2>&1) ||
            fail "$page/tarvolin.1.gz: the example '$example' failed: $out"
        [[ -n $out ]] || fail "$page/tarvolin.1.gz: the example '$example' printed nothing"
    done <<<"$first_examples"
done

# apropos finds the page by what it makes, in each language, once mandb has
# indexed a copy of the pages (the index is written beside them).
index=$root/man-index
cp -r "$usr/share/man" "$index"
apropos_in() { # LOCALE WORDS...
    local locale=$1
    shift
    env -i PATH="$PATH" HOME="$root" MANPATH="$index" LANG="$locale" "$@"
}
apropos_in C.UTF-8 mandb -q -u "$index" || fail "mandb could not index the man pages"
for query in C.UTF-8:passphrase "C.UTF-8:password rules" ja_JP.UTF-8:パスフレーズ; do
    got=$(apropos_in "${query%%:*}" apropos -- "${query#*:}" 2>&1) || true
    [[ $got == "tarvolin (1)"* ]] || fail "apropos '${query#*:}' under ${query%%:*} gave '$got'"
done

# The completion as bash runs it, on a line as typed.
completion=$usr/share/bash-completion/completions/tarvolin
# shellcheck source=tests/install/complete-line.bash
source "$(dirname "$0")/complete-line.bash"
got=$(complete_line "$completion" "tarvolin --len") || fail "the completion does not load or register (status $?)"
[[ $got == --length ]] || fail "completion of --len gave '$got', expected --length"
got=$(complete_line "$completion" "tarvolin -") || true
for option in "${options[@]}" "${short_options[@]}"; do
    grep -qx -- "$option" <<<"$got" || fail "bash: completion of - does not offer $option"
done
# What readline puts in place of the text after the word's last break
# character (after "--ca=" that text is empty).
cases=(
    "tarvolin --case |upper lower both"
    "tarvolin --symbols r|required"
    "tarvolin --require upper,d|upper,digit"
    "tarvolin --require upper,digit=2,|2,lower 2,symbol"
    "tarvolin --case=lo|lower"
    "tarvolin --ca=|upper lower both"
    "tarvolin --require=|upper lower digit symbol"
    "tarvolin --require=digit=2,|2,upper 2,lower 2,symbol"
    "tarvolin -Bc l|lower"
    "tarvolin --site ana.co|ana.co.jp"
    "tarvolin --site=ana.co|ana.co.jp"
    "tarvolin -p |work phrase"
    "tarvolin --profile=p|phrase"
    "tarvolin -l |"
    "tarvolin -- -|"
)
for row in "${cases[@]}"; do
    line=${row%%|*}
    got=$(complete_line "$completion" "$line" | tr '\n' ' ' | sed 's/ $//') || true
    [[ $got == "${row#*|}" ]] || fail "bash: completion of '$line' gave '$got', expected '${row#*|}'"
done

# zsh and fish complete a line as typed: what each offers, sorted, one line
# per case. Only the word being completed is offered, so zsh gives the class
# after a comma alone, fish the whole word. (fish also offers what matches
# only a description, so no case here types a partial name that no value
# has.)
all_options=$(printf '%s\n' "${options[@]}" "${short_options[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
shell_cases=(
    "tarvolin -|$all_options|$all_options"
    "tarvolin --len|--length|--length"
    "tarvolin --case |both lower upper|both lower upper"
    "tarvolin -s r|required|required"
    "tarvolin --symbols=o|only|--symbols=only"
    "tarvolin --require upper,d|digit|upper,digit"
    "tarvolin --require=upper,digit=2,s|symbol|--require=upper,digit=2,symbol"
    "tarvolin --require |digit lower symbol upper|digit lower symbol upper"
    "tarvolin --require=u|upper|--require=upper"
    "tarvolin --require digit=2,upper,|lower symbol|digit=2,upper,lower digit=2,upper,symbol"
    "tarvolin --require upper,|digit lower symbol|upper,digit upper,lower upper,symbol"
    "tarvolin --settings $usr/share/fish/vendor_completions.d/tarv|tarvolin.fish|$usr/share/fish/vendor_completions.d/tarvolin.fish"
    "tarvolin -l |-|-"
    "tarvolin --seed |-|-"
    "tarvolin --site ana.co|ana.co.jp|ana.co.jp"
    "tarvolin -p |phrase work|phrase work"
    "tarvolin --profile w|work|work"
)
lines=()
for row in "${shell_cases[@]}"; do lines+=("${row%%|*}"); done

sorted() { tr ' ' '\n' | sed '/^$/d' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'; }
check_shell() { # SHELL, then one output line per case
    local shell=$1 i=0 row expected got
    shift
    for row in "${shell_cases[@]}"; do
        expected=${row#*|}
        [[ $shell == zsh ]] && expected=${expected%%|*} || expected=${expected#*|}
        [[ $expected == - ]] && expected=
        got=$(sorted <<<"${1-}")
        [[ $got == "$expected" ]] || fail "$shell: completion of '${row%%|*}' gave '$got', expected '$expected'"
        shift || true
    done
}

zsh_dir=$usr/share/zsh/vendor-completions
if out=$(zsh -f "$(dirname "$0")/complete.zsh" "$zsh_dir" "${lines[@]}" 2>&1); then
    mapfile -t got <<<"$out"
    check_shell zsh "${got[@]}"
else
    fail "zsh: the completion could not be run: $out"
fi

fish_file=$usr/share/fish/vendor_completions.d/tarvolin.fish
got=()
for line in "${lines[@]}"; do
    # complete -C prints "candidate<TAB>description" for a line as typed.
    out=$(env -i PATH="$PATH" HOME="$root" XDG_CONFIG_HOME="$config_home" fish --no-config -c 'source $argv[1]; or exit 3; complete -C $argv[2]' \
        "$fish_file" "$line" 2>&1) || fail "fish: '$line' failed: $out"
    got+=("$(cut -f1 <<<"$out" | tr '\n' ' ')")
done
check_shell fish "${got[@]}"

# fish describes each value on its own, never with the option's whole text.
for option in --case --symbols --word-case --wordlist --require; do
    out=$(env -i PATH="$PATH" HOME="$root" XDG_CONFIG_HOME="$config_home" fish --no-config -c 'source $argv[1]; complete -C $argv[2]' \
        "$fish_file" "tarvolin $option " 2>&1) || fail "fish: '$option' failed: $out"
    whole=$(env -i PATH="$PATH" HOME="$root" XDG_CONFIG_HOME="$config_home" fish --no-config -c 'source $argv[1]; complete -C $argv[2]' \
        "$fish_file" "tarvolin $option" | sed -n "s/^$option\t//p")
    [[ -n $whole ]] || fail "fish: $option has no description"
    while IFS=$'\t' read -r value description; do
        [[ -e $value ]] && continue
        [[ -n $description && $description != "$whole" ]] ||
            fail "fish: the value $value of $option is described as '$description'"
    done <<<"$out"
done

# Typed as a user types, Tab then Enter, in each shell: the command that
# runs and its status.
out=$(python3 "$(dirname "$0")/type-completions.py" "$usr/bin/tarvolin" "$completion" "$zsh_dir" "$fish_file" 2>&1) ||
    fail "typing in the shells: $out"

if ((failures)); then
    echo "$failures failure(s) in the install tree" >&2
    exit 1
fi
echo "install tree: ${#expected_files[@]} files, version $version, man pages and the bash, zsh and fish completions checked"

#!/usr/bin/env bash
# Installs the build into a scratch folder as `make install` does and checks
# what a user gets: tarvolin runs and says its version, both man pages render
# without a warning and name every option, and the bash completion loads and
# completes every option.
# Usage: check-install-tree.sh CMAKE BUILD_DIR VERSION
set -euo pipefail
cmake=$1 build=$2 version=$3

root=$build/install-tree-test
rm -rf "$root"
DESTDIR=$root "$cmake" --install "$build" --prefix /usr >/dev/null
usr=$root/usr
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
)
for f in "${expected_files[@]}"; do
    [[ -f $usr/$f ]] || fail "not installed: /usr/$f"
done
unexpected=$(cd "$usr" && find . -type f | sed 's|^\./||' | grep -vxF -f <(printf '%s\n' "${expected_files[@]}") || true)
[[ -z $unexpected ]] || fail "installed but not expected: $unexpected"

out=$("$usr/bin/tarvolin" --version) || fail "tarvolin --version exited with $?"
[[ $out == "tarvolin $version" ]] || fail "tarvolin --version printed '$out', expected 'tarvolin $version'"

# Every long option that --help names, the list the other checks hold up.
mapfile -t options < <("$usr/bin/tarvolin" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
((${#options[@]} >= 10)) || fail "--help names only ${#options[@]} long options: ${options[*]}"

for page in man/man1 man/ja/man1; do
    gz=$usr/share/$page/tarvolin.1.gz
    [[ -f $gz ]] || continue
    # gzip -n: no name or time in the header (bytes 4 to 7 are the time).
    [[ $(od -An -tx1 -j3 -N5 "$gz" | tr -d ' ') == 0000000000 ]] ||
        fail "$page/tarvolin.1.gz stores a file name or time"
    # preconv turns UTF-8 into groff's own escapes (the Japanese page).
    warnings=$(zcat "$gz" | preconv -e utf-8 | groff -man -ww -z -Tutf8 2>&1) ||
        fail "groff failed on $page/tarvolin.1.gz"
    [[ -z $warnings ]] || fail "groff warns on $page/tarvolin.1.gz: $warnings"
    text=$(zcat "$gz" | preconv -e utf-8 | groff -man -Tutf8 2>/dev/null | sed 's/.\x08//g')
    for option in "${options[@]}"; do
        grep -q -- "$option" <<<"$text" || fail "$page/tarvolin.1.gz does not describe $option"
    done
    grep -q 'pwgen(1)' <<<"$text" || fail "$page/tarvolin.1.gz names no pwgen(1)"
done

# The completion as bash runs it, in a clean shell; compopt only works inside
# a real completion, so it is a no-op here.
completion=$usr/share/bash-completion/completions/tarvolin
complete_words() {
    env -i PATH="$PATH" bash --norc --noprofile -c '
        compopt() { :; }
        source "$1" || exit 3
        [[ $(complete -p tarvolin) == "complete -F _tarvolin tarvolin" ]] || exit 4
        shift
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        COMPREPLY=()
        _tarvolin
        printf "%s\n" "${COMPREPLY[@]}"' bash "$completion" "$@"
}
got=$(complete_words tarvolin --len) || fail "the completion does not load or register (status $?)"
[[ $got == --length ]] || fail "completion of --len gave '$got', expected --length"
got=$(complete_words tarvolin --) || true
for option in "${options[@]}"; do
    grep -qx -- "$option" <<<"$got" || fail "completion of -- does not offer $option"
done
cases=(
    "--case ''|upper lower both"
    "--symbols r|required"
    "--require upper,d|upper,digit,"
    "-c = lo|lower"
    "-l ''|"
)
for row in "${cases[@]}"; do
    eval "words=(${row%%|*})"
    got=$(complete_words tarvolin "${words[@]}" | tr '\n' ' ' | sed 's/ $//') || true
    [[ $got == "${row#*|}" ]] || fail "completion of '${row%%|*}' gave '$got', expected '${row#*|}'"
done

if ((failures)); then
    echo "$failures failure(s) in the install tree" >&2
    exit 1
fi
echo "install tree: ${#expected_files[@]} files, version $version, man pages and completion checked"

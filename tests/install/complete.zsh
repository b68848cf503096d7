#!/usr/bin/env zsh
# Completes command lines as an interactive zsh does, with the completion
# functions of FPATH_DIR and nothing from any rc file, and prints each line's
# matches on one line, sorted and separated by spaces ("" for none). compadd is
# wrapped to record what each real addition offers; Tab runs the normal
# completion with a hook that says when a line is done.
# Usage: zsh -f complete.zsh FPATH_DIR LINE...
zmodload zsh/zpty || exit 3
dir=$1
shift
work=$(mktemp -d) || exit 3
trap 'zpty -d z 2>/dev/null; rm -rf $work' EXIT
# XDG_CONFIG_HOME passes through, for the completion of the profiles.
zpty z env -i PATH="$PATH" HOME="$work" XDG_CONFIG_HOME="${XDG_CONFIG_HOME-}" TERM=dumb zsh -f -i || exit 3
zpty -w z "W=${(q)work}; fpath=(${(q)dir} \$fpath); autoload -Uz compinit; compinit -u -d \$W/zcompdump"
zpty -w z '_t_done() { : >$W/done }; _t_complete() { comppostfuncs=(_t_done); _main_complete "$@"; }'
zpty -w z 'zle -C t-complete complete-word _t_complete; bindkey "^I" t-complete'
# Calls with -O, -A or -D only ask which words match; they add nothing.
zpty -w z 'compadd() {
    if (( ${@[(I)-[ODA]*]} )); then builtin compadd "$@"; return; fi
    local -a m; builtin compadd -O m "$@"; (( $#m )) && print -rl -- $m >>$W/matches
    builtin compadd "$@"; }'
for line in "$@"; do
    rm -f $work/done $work/matches
    # ^U clears what the previous completion left on the line.
    zpty -w -n z $'\C-u'"$line"$'\t'
    # Up to 30 s, for a loaded machine.
    for i in {1..600}; do [[ -e $work/done ]] && break; sleep 0.05; done
    [[ -e $work/done ]] || { print -u2 "complete.zsh: no completion finished for '$line'"; exit 4; }
    if [[ -f $work/matches ]]; then
        print -r -- ${(j: :)${(ou)${(f)"$(<$work/matches)"}}}
    else
        print
    fi
done

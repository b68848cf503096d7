# complete_line COMPLETION LINE: what the bash completion in COMPLETION offers
# for LINE as typed, one per line, run in a clean shell as bash runs it: it
# gets the line and its words split at spaces and at each "=" (which bash
# counts as a word of its own). compopt only works inside a real completion,
# so it is a no-op here. Status 3 when the file does not load, 4 when it does
# not register _tarvolin. XDG_CONFIG_HOME passes through, for the profiles.
complete_line() {
    env -i PATH="$PATH" HOME="${HOME-}" XDG_CONFIG_HOME="${XDG_CONFIG_HOME-}" bash --norc --noprofile -c '
        compopt() { :; }
        source "$1" || exit 3
        [[ $(complete -p tarvolin) == "complete -F _tarvolin tarvolin" ]] || exit 4
        COMP_LINE=$2 COMP_POINT=${#2}
        read -ra COMP_WORDS <<<"${2//=/ = }"
        [[ $2 == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMPREPLY=()
        _tarvolin
        printf "%s\n" "${COMPREPLY[@]}"' bash "$1" "$2"
}

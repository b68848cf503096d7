#!/bin/bash
# Where the real program finds the user's configuration file, and a profile
# of it (-p work) run end to end: natively from XDG_CONFIG_HOME, else from
# HOME's .config (a relative XDG_CONFIG_HOME is ignored); under Wine from
# %APPDATA%, set by a Windows parent as Windows sets it (Wine takes APPDATA
# from the prefix's registry, whatever the Unix environment says), in a
# folder whose name is outside the ANSI code page.
#
#   config.sh PROGRAM              the native build
#   config.sh RUNNER -- PROGRAM    (RUNNER: tests/wine/run-under-wine.sh)
set -uo pipefail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/out
err=$work/err
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# A configuration folder holding a file whose profile "work" asks for
# LENGTH characters.
folder() { # DIR LENGTH
    mkdir -p "$1/tarvolin"
    printf '[default]\nlength = 11\n\n[profile work]\nlength = %s\nrequire = digit\n' "$2" \
        >"$1/tarvolin/config"
}

if [[ ${2-} == -- ]]; then
    runner=$1 program=$3
    # The first run sets the prefix up, so that its cmd.exe is there.
    "$runner" -- "$program" --version >/dev/null 2>&1 || fail "$program --version under Wine"
    prefix=$(source "$(dirname "$runner")/wine-env.sh" && echo "$WINEPREFIX")
    windows() { echo "Z:${1//\//\\}"; }
    # Runs the program with APPDATA=$appdata and the arguments, through cmd.
    run() {
        "$runner" -- "$prefix/drive_c/windows/system32/cmd.exe" /c \
            "set APPDATA=$(windows "$appdata")&& $(windows "$program") $*" >"$out" 2>"$err"
        status=$?
        sed -i -e '/^wine: .* ended with status [0-9]*$/d' -e 's/\r$//' "$out" "$err"
    }
    appdata=$work/Roaming-é
    folder "$appdata" 33
    run -p work
    ((status == 0)) || fail "-p work from %APPDATA%: status $status: $(cat "$err")"
    [[ $(cat "$out") =~ ^[A-Za-z0-9]{33}$ && $(cat "$out") =~ [0-9] ]] ||
        fail "-p work from %APPDATA%: '$(cat "$out")' is not 33 characters with a digit"
    run --no-config
    [[ $(cat "$out") =~ ^[A-Za-z0-9]{8}$ ]] || fail "--no-config: '$(cat "$out")'"
    appdata=$work/empty
    run -p work
    ((status == 2)) || fail "-p work without a file: status $status"
    [[ -s $out ]] && fail "-p work without a file wrote: $(cat "$out")"
    ((failed == 0)) || exit 1
    echo "configuration under Wine: %APPDATA%\\tarvolin\\config as expected"
    exit 0
fi

program=$1
# Runs the program in a clean environment with the variables given.
run() { # VARIABLES... -- ARGS...
    local -a variables=()
    while [[ $1 != -- ]]; do
        variables+=("$1")
        shift
    done
    shift
    env -i PATH="$PATH" LC_ALL=C "${variables[@]}" "$program" "$@" >"$out" 2>"$err"
    status=$?
}
# The length of the one password the run wrote, or the failure.
length_of() { # WHAT
    ((status == 0)) || { fail "$1: status $status: $(cat "$err")"; return; }
    [[ $(wc -l <"$out") == 1 ]] || { fail "$1: wrote $(cat "$out")"; return; }
    awk '{ print length($0) }' "$out"
}

folder "$work/xdg" 33
folder "$work/home/.config" 27
run XDG_CONFIG_HOME="$work/xdg" HOME="$work/home" -- -p work
[[ $(length_of "XDG_CONFIG_HOME") == 33 ]] || fail "XDG_CONFIG_HOME's file is not the one read"
grep -q '[0-9]' "$out" || fail "-p work: no digit in $(cat "$out")"
run XDG_CONFIG_HOME="$work/xdg" HOME="$work/home" --
[[ $(length_of "[default]") == 11 ]] || fail "[default] does not apply without -p"
for xdg in "" "xdg"; do
    run XDG_CONFIG_HOME="$xdg" HOME="$work/home" -- -p work
    [[ $(length_of "XDG_CONFIG_HOME='$xdg'") == 27 ]] ||
        fail "with XDG_CONFIG_HOME='$xdg', HOME's .config is not the one read"
done
run HOME="$work/home" -- -p work
[[ $(length_of "XDG_CONFIG_HOME unset") == 27 ]] || fail "without XDG_CONFIG_HOME, HOME's .config is not read"
run XDG_CONFIG_HOME="$work/xdg" HOME="$work/home" -- --no-config
[[ $(length_of "--no-config") == 8 ]] || fail "--no-config read a file"
run XDG_CONFIG_HOME="$work/none" HOME="$work/home" -- -l 9
[[ $(length_of "no file") == 9 ]] || fail "a missing file is not as no file"
run XDG_CONFIG_HOME="$work/none" HOME="$work/home" -- -p work
((status == 2)) && [[ ! -s $out ]] || fail "-p work without a file: status $status, wrote $(cat "$out")"
run XDG_CONFIG_HOME="$work/xdg" -- --config "$work/none/config"
((status == 1)) || fail "--config of a missing file: status $status"
grep -qx "tarvolin: Could not read the configuration file $work/none/config: no such file." "$err" ||
    fail "--config of a missing file: $(cat "$err")"
printf '[default]\nlength = 20\nwords = 6\n' >"$work/bad"
run -- --config "$work/bad"
((status == 2)) && [[ ! -s $out ]] || fail "a conflict in [default]: status $status, wrote $(cat "$out")"
grep -q "^tarvolin: $work/bad:3: " "$err" || fail "a conflict in [default]: $(cat "$err")"

((failed == 0)) || exit 1
echo "configuration: XDG_CONFIG_HOME, HOME's .config, --config and --no-config as expected"

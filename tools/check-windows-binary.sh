#!/usr/bin/env bash
# Checks a Windows executable as it ships: it imports only DLLs that every
# Windows has (nothing of the compiler's runtime beside it), and its version
# block says the project's version and, from LICENSE, its copyright and
# licence. Prints the imports.
# Usage: check-windows-binary.sh TRIPLET VERSION FILE...
set -euo pipefail
triplet=$1 version=$2
shift 2

system_dlls='^(kernel32|user32|gdi32|comctl32|comdlg32|advapi32|bcrypt|msvcrt)\.dll$'

# 1.0 -> "1, 0, 0, 0": the four numbers as the version block writes them.
IFS=. read -r -a parts <<<"$version"
while ((${#parts[@]} < 4)); do parts+=(0); done
numbers="${parts[0]}, ${parts[1]}, ${parts[2]}, ${parts[3]}"
licence=$(dirname "$0")/../LICENSE
legal="$(grep -m1 '^Copyright ' "$licence"); $(head -n1 "$licence")"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

for exe in "$@"; do
    name=$(basename "$exe")
    imports=$("$triplet-objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p')
    echo "$name imports: $(echo $imports)"
    if [[ -z $imports ]]; then
        fail "$name: no import table found"
    else
        while read -r dll; do
            [[ ${dll,,} =~ $system_dlls ]] || fail "$name imports $dll, which is not a system DLL"
        done <<<"$imports"
    fi

    resources=$("$triplet-windres" -i "$exe" -O rc)
    for line in " FILEVERSION $numbers" " PRODUCTVERSION $numbers" \
        "      VALUE \"FileVersion\", \"$numbers\"" "      VALUE \"ProductVersion\", \"$numbers\"" \
        "      VALUE \"LegalCopyright\", \"$legal\""; do
        grep -qxF -- "$line" <<<"$resources" || fail "$name: no line '$line' in its version block"
    done
    if [[ $name == ORVA.EXE ]]; then
        grep -qF "\"ORVA Version ${parts[0]}.${parts[1]}\"" <<<"$resources" ||
            fail "$name: the description dialog does not say ORVA Version ${parts[0]}.${parts[1]}"
        grep -qF "name=\"\"ORVA.Tarvolin\"\" version=\"\"${parts[0]}.${parts[1]}.${parts[2]}.${parts[3]}\"\"" <<<"$resources" ||
            fail "$name: the manifest does not name version ${parts[0]}.${parts[1]}.${parts[2]}.${parts[3]}"
    fi
done
((failures == 0)) || exit 1

#!/usr/bin/env bash
# Prints the .deb's maintainer, for its control file and changelog.
# Usage: deb-maintainer.sh CONTROL  (CONTROL holds the project's default)
set -euo pipefail
fail() {
    echo "deb-maintainer: $*" >&2
    exit 1
}

# The maintainer is whoever builds the release, named as Debian's tools name
# them (DEBFULLNAME and DEBEMAIL, or DEBEMAIL alone as "Name <address>"), or
# else the default in CONTROL (packaging/debian/control). The value goes
# into control files, so it must be one plain contact: no line break, comma
# or quote.
maintainer=$(sed -n 's/^Maintainer: //p' "$1")
if [[ -n ${DEBFULLNAME:-} || -n ${DEBEMAIL:-} ]]; then
    name=${DEBFULLNAME:-} email=${DEBEMAIL:-}
    if [[ $email =~ ^(.*[^[:space:]])[[:space:]]*\<([^\<\>]*)\>$ ]]; then
        [[ -n $name ]] || name=${BASH_REMATCH[1]}
        email=${BASH_REMATCH[2]}
    fi
    [[ -n $email ]] || fail "DEBFULLNAME is set but DEBEMAIL is not: set both, or neither for the default maintainer"
    [[ -n $name ]] || fail "DEBEMAIL gives no name: set DEBFULLNAME, or DEBEMAIL as 'Name <address>'"
    [[ $name =~ ^[^[:cntrl:]\<\>,\"\\]+$ && $name != [[:space:]]* && $name != *[[:space:]] ]] ||
        fail "DEBFULLNAME '$name' is not a plain name (no <, >, comma, quote, backslash, control character or surrounding blank)"
    [[ $email =~ ^[^[:space:][:cntrl:]\<\>,\"\\@]+@[A-Za-z0-9.-]+\.[A-Za-z]+$ ]] ||
        fail "DEBEMAIL '$email' is not a plain mail address"
    maintainer="$name <$email>"
fi
[[ -n $maintainer ]] || fail "$1 names no Maintainer"
printf '%s\n' "$maintainer"


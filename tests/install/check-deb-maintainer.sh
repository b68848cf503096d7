#!/usr/bin/env bash
# The .deb's Maintainer: the project's default, or DEBFULLNAME and DEBEMAIL
# as Debian's tools take them; anything that is not one plain contact is
# refused with a message, so it never reaches a control file.
# Usage: check-deb-maintainer.sh SOURCE_DIR
set -euo pipefail
tool=$1/tools/deb-maintainer.sh control=$1/packaging/debian/control
default=$(sed -n 's/^Maintainer: //p' "$control")
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# DEBFULLNAME|DEBEMAIL|what it prints, or "refused: " and part of the message
cases=(
    "||$default"
    "Taro Yamada|taro@example.net|Taro Yamada <taro@example.net>"
    "|Hanako Sato <hanako@example.net>|Hanako Sato <hanako@example.net>"
    "J. R. Dobbs|Bob <jr@example.net>|J. R. Dobbs <jr@example.net>"
    "山田 太郎|taro@example.net|山田 太郎 <taro@example.net>"
    "Taro||refused: DEBEMAIL is not"
    "|taro@example.net|refused: gives no name"
    "A, B|ab@example.net|refused: not a plain name"
    "Evil"$'\n'"Depends: x|e@example.net|refused: not a plain name"
    "Mal <x@y.org>|e@example.net|refused: not a plain name"
    " Taro|taro@example.net|refused: not a plain name"
    "Taro|taro@example.net"$'\n'"Depends: x|refused: not a plain mail address"
    "Taro|a@b@example.net|refused: not a plain mail address"
    "Taro|taro|refused: not a plain mail address"
)
for row in "${cases[@]}"; do
    IFS='|' read -r -d '' name email expected <<<"$row" || true
    expected=${expected%$'\n'}
    status=0
    got=$(env -u DEBFULLNAME -u DEBEMAIL ${name:+DEBFULLNAME="$name"} ${email:+DEBEMAIL="$email"} \
        "$tool" "$control" 2>&1) || status=$?
    if [[ $expected == "refused: "* ]]; then
        ((status != 0)) && [[ $got == *"${expected#refused: }"* ]] ||
            fail "'$name' '$email': status $status, '$got'; expected a refusal saying '${expected#refused: }'"
    else
        ((status == 0)) && [[ $got == "$expected" ]] ||
            fail "'$name' '$email': status $status, '$got'; expected '$expected'"
    fi
done
# The default itself is one contact that Debian's format takes.
[[ $default =~ ^[^\<\>,]+\ \<[^\<\>@\ ]+@[^\<\>@\ ]+\>$ ]] || fail "the default Maintainer '$default' is not 'Name <address>'"

((failures == 0)) || exit 1
echo "deb maintainer: ${#cases[@]} cases checked"

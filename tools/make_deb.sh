#!/usr/bin/env bash
# Builds the tarvolin .deb from an installed tree (DESTDIR of cmake --install
# --prefix /usr), reproducibly: owners root, permissions and times fixed
# (SOURCE_DATE_EPOCH), the dependencies computed from the binary.
# Usage: make_deb.sh ROOT VERSION OUT_DIR
set -euo pipefail
root=$1 version=$2 out=$3
: "${SOURCE_DATE_EPOCH:?SOURCE_DATE_EPOCH must be set}"
arch=$(dpkg --print-architecture)

find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$root/usr/bin/tarvolin"

# dpkg-shlibdeps reads the package list of a source tree; a minimal one will do.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/debian"
printf 'Source: tarvolin\n\nPackage: tarvolin\nArchitecture: any\n' >"$work/debian/control"
# Its warning that the binary is not under debian/tarvolin is expected here;
# whatever else it says is passed on, so a failure says why.
status=0
shlibs=$(cd "$work" && dpkg-shlibdeps -O "$root/usr/bin/tarvolin" 2>"$work/stderr") || status=$?
grep -vF 'binaries to analyze should already be installed in their package' "$work/stderr" >&2 || true
((status == 0)) || {
    echo "make_deb: dpkg-shlibdeps failed with status $status" >&2
    exit "$status"
}
depends=$(sed -n 's/^shlibs:Depends=//p' <<<"$shlibs")
[[ -n $depends ]] || {
    echo "make_deb: dpkg-shlibdeps found no dependencies for tarvolin" >&2
    exit 1
}

# As dpkg-gencontrol counts it: KiB per file, rounded up, and one per folder.
installed_size=$(find "$root/usr" \( -type f -printf '%s\n' \) -o \( -type d -printf '1024\n' \) |
    awk '{ kib += int(($1 + 1023) / 1024) } END { print kib }')

mkdir -p "$root/DEBIAN"
(cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$root/DEBIAN/md5sums"
cat >"$root/DEBIAN/control" <<CONTROL
Package: tarvolin
Version: $version
Architecture: $arch
Maintainer: ORVA project
Installed-Size: $installed_size
Depends: $depends
Section: utils
Priority: optional
Description: random password generator, the command line of ORVA
 tarvolin writes random passwords, one a line, drawn from the kernel's
 cryptographic random generator. It chooses the length, the letter case and
 how symbols are used as the ORVA Windows program does, and can exclude
 characters, leave out look-alikes and require character classes. It prints
 the exact entropy of the passwords it makes on request. Its messages are in
 Japanese; the man page is in English and Japanese.
CONTROL
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

deb=$out/tarvolin_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb.partial" >/dev/null
mv "$deb.partial" "$deb"
echo "$deb"

#!/usr/bin/env bash
# Builds the tarvolin .deb with debhelper from a build folder (the deb preset,
# built with Debian's flags), reproducibly: every file's time is
# SOURCE_DATE_EPOCH, owners are root, the rest is what the dh_* helpers do.
# The debian/ folder is put together in a scratch folder from
# packaging/debian/, the changelog and copyright are written from what the
# project knows (the version, the commit's time, LICENSE).
# Usage: make_deb.sh BUILD_DIR VERSION OUT_DIR
set -euo pipefail
build=$(realpath "$1") version=$2 out=$(realpath "$3")
: "${SOURCE_DATE_EPOCH:?SOURCE_DATE_EPOCH must be set}"
source_dir=$(cd "$(dirname "$0")/.." && pwd)
packaging=$source_dir/packaging/debian

fail() {
    echo "make_deb: $*" >&2
    exit 1
}

maintainer=$("$source_dir/tools/deb-maintainer.sh" "$packaging/control")

# Nothing from the caller's DEB_BUILD_OPTIONS (nostrip, …): the release is
# the same stripped package wherever it is built.
unset DEB_BUILD_OPTIONS

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/debian"
while IFS= read -r line; do
    [[ $line == Maintainer:* ]] && line="Maintainer: $maintainer"
    printf '%s\n' "$line"
done <"$packaging/control" >"$work/debian/control"
# Lintian tags we keep on purpose, each with its reason (dh_lintian).
overrides=$packaging/tarvolin.lintian-overrides
[[ ! -f $overrides ]] || cp "$overrides" "$work/debian/"

# A native package's changelog: one entry, the version, the commit's time.
cat >"$work/debian/changelog" <<CHANGELOG
tarvolin ($version) unstable; urgency=medium

  * Release $version.

 -- $maintainer  $(LC_ALL=C date -u -R -d "@$SOURCE_DATE_EPOCH")
CHANGELOG

# The licence in the machine-readable form; the Debian name of the MIT
# licence is Expat. The word lists built into tarvolin come from other Debian
# packages (cmake/WordLists.cmake), each under its own licence: their
# paragraphs name them by their files there. So do Unicode's data files
# (cmake/UnicodeData.cmake), whose licence text is the one their package ships.
licence=$source_dir/LICENSE
[[ $(head -n1 "$licence") == "MIT License" ]] ||
    fail "LICENSE is no longer the MIT licence: update the copyright file written here"
holder=$(sed -n 's/^Copyright (c) //p' "$licence")
[[ -n $holder ]] || fail "LICENSE holds no 'Copyright (c) ' line"
unicode_copyright=/usr/share/doc/unicode-data/copyright
unicode_licence=$(sed -n '/COPYRIGHT AND PERMISSION NOTICE/,/written authorization of the copyright holder/p' \
    "$unicode_copyright" 2>/dev/null | sed '1d; s/[[:space:]]*$//' | sed '/./,$!d')
[[ -n $unicode_licence ]] ||
    fail "$unicode_copyright holds no Unicode licence notice: update the copyright file written here"
{
    printf 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n'
    printf 'Upstream-Name: ORVA\n\nFiles: *\nCopyright: %s\nLicense: Expat\n\n' "$holder"
    cat <<'LISTS'
Files: eff-long eff-short
Copyright: 2016 Electronic Frontier Foundation <https://www.eff.org/dice>
License: CC-BY-3.0
Comment: EFF's long word list and its first short word list, built into
 tarvolin as its word lists eff-long and eff-short, from Debian's xkcdpass
 package (/usr/lib/python3/dist-packages/xkcdpass/static/).

Files: japanese.txt
Copyright: 2013-2014 Pavol Rusnak <stick@satoshilabs.com>
License: Expat
Comment: The BIP39 Japanese word list, built into tarvolin as its word list
 ja, its words written in romaji, from Debian's python3-mnemonic package
 (/usr/lib/python3/dist-packages/mnemonic/wordlist/).

Files: UnicodeData.txt CompositionExclusions.txt
Copyright: 1991-2022 Unicode, Inc.
License: Unicode-DFS-2016
Comment: Unicode's data files, from which tarvolin's case mappings and NFC
 tables are generated at build time, from Debian's unicode-data package
 (/usr/share/unicode/).

Files: data/password-rules/*
Copyright: 2020 - 2026 Apple Inc.
License: Expat
Comment: The password rules of sites, built into tarvolin for its --site
 option; the licence's text is the one below, with this copyright line.

License: CC-BY-3.0
 Creative Commons Attribution 3.0 United States.
 .
 The licence's text: https://creativecommons.org/licenses/by/3.0/us/legalcode

LISTS
    printf 'License: Unicode-DFS-2016\n'
    # Its blank lines as " ." too.
    printf '%s\n' "$unicode_licence" | sed 's/^$/./; s/^/ /'
    printf '\nLicense: Expat\n'
    # The text after the copyright line, with its blank lines as " .".
    sed '1,/^Copyright (c) /d' "$licence" | sed '/./,$!d' | sed 's/^$/./; s/^/ /'
} >"$work/debian/copyright"

DESTDIR=$work/debian/tarvolin cmake --install "$build" --prefix /usr >/dev/null
cd "$work"
dh_installdocs
dh_installchangelogs
dh_lintian
dh_compress
dh_fixperms
dh_strip --no-automatic-dbgsym
dh_shlibdeps
dh_installdeb
dh_gencontrol
dh_md5sums
# dpkg-deb only lowers times that are later than SOURCE_DATE_EPOCH; a file
# built before the commit (an older build folder) would keep its own.
find debian/tarvolin -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
dh_builddeb --destdir="$out" >/dev/null
deb=$out/tarvolin_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "dh_builddeb made no $deb"
echo "$deb"

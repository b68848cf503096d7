#!/usr/bin/env bash
# make dist: the release files in dist/, built from the presets' build folders
# (Release for Windows, Debian's flags for the .deb), only the targets that
# ship and no test run:
#   ORVA-<version>-win32.zip, ORVA-<version>-win64.zip, tarvolin_<version>_<arch>.deb
#   and SHA256SUMS. Two clones of one commit give the same bytes. Fails when
#   lintian finds an error or a warning in the .deb.
set -euo pipefail
cd "$(dirname "$0")/.."

# Every time stored in the files is the last commit's.
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct) || {
        echo "dist: not a git checkout: set SOURCE_DATE_EPOCH" >&2
        exit 1
    }
fi
export SOURCE_DATE_EPOCH
umask 022
export LC_ALL=C

cache_value() {
    sed -n "s/^$2:[A-Z]*=//p" "build/$1/CMakeCache.txt"
}

# The build folders are configured by make (as for every target); the build
# itself runs CMake again when its files have changed since. orva_shipped is
# what each build's install rules install.
for preset in deb win64 win32; do
    cmake --build --preset "$preset" --target orva_shipped
done
version=$(cache_value deb CMAKE_PROJECT_VERSION)

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
rm -rf dist
mkdir dist

# --strip: no symbols in what ships (strip takes the PE time from
# SOURCE_DATE_EPOCH).
for preset in win32 win64; do
    name=$(cache_value "$preset" ORVA_DIST_NAME)
    triplet=$(cache_value "$preset" ORVA_MINGW_TRIPLET)
    cmake --install "build/$preset" --strip --prefix "$stage/$preset/$name" >/dev/null
    tools/check-windows-binary.sh "$triplet" "$version" "$stage/$preset/$name"/*.{EXE,exe}
    tools/make_zip.py "dist/$name.zip" "$stage/$preset" "$name"
done

deb=$(tools/make_deb.sh build/deb "$version" dist)
# Info and pedantic tags are shown too; each is fixed or overridden with its
# reason in packaging/debian/tarvolin.lintian-overrides.
echo "lintian --pedantic on $(basename "$deb"):"
lintian --pedantic --display-info --fail-on error,warning "$deb" || {
    echo "dist: lintian failed on $deb (status $?)" >&2
    exit 1
}

(cd dist && sha256sum -- *.zip *.deb >SHA256SUMS)
ls -l dist
cat dist/SHA256SUMS

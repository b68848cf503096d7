#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine. Quick and
# quiet when everything is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    cmake make ninja-build g++ googletest libbenchmark-dev clang-format python3
    gettext  # msgfmt, xgettext, msgmerge: the command line's catalogs
    g++-mingw-w64-i686 g++-mingw-w64-x86-64
    dpkg-dev debhelper lintian groff-base zsh fish
    wine wine64 xvfb fonts-ipafont-gothic fonts-wine locales imagemagick
    pwgen strace
    libc-l10n  # the C library's own catalogs, which translate strerror
    clang libclang-rt-14-dev  # make fuzz: clang with libFuzzer and its sanitizer runtimes
    xkcdpass python3-mnemonic  # the built-in word lists: EFF's, and BIP39's Japanese one
    unicode-data  # UnicodeData.txt and CompositionExclusions.txt: the case and NFC tables
    publicsuffix  # tools/refresh-password-rules: no site of the built-in rules is a public suffix
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
fi

# Wine's ANSI code page follows the locale: ja_JP.UTF-8 gives code page 932.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    as_root sed -i 's/^# *\(ja_JP.UTF-8\)/\1/' /etc/locale.gen
    grep -q '^ja_JP.UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null
fi

# The i686 build runs under Debian's 32-bit Wine. Its loader is itself a 32-bit
# program, so it is installed only where the kernel runs one; elsewhere the
# i686 tests are skipped (make test says so).
probe=0
tools/probe-i386.py >/dev/null || probe=$?
case $probe in
0)
    if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'install ok installed'; then
        echo "Installing: wine32:i386 (this machine runs 32-bit programs)"
        if ! dpkg --print-foreign-architectures | grep -qx i386; then
            as_root dpkg --add-architecture i386
        fi
        as_root apt-get update -qq
        # Recommends included: the 32-bit winex11 loads X extensions such as
        # Xrender only if their i386 libraries are there, and only these bring them.
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq wine32:i386 >/dev/null
    fi
    if ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
        echo "install-deps: /usr/lib/wine/wine (wine32:i386) does not run" >&2
        exit 1
    fi
    ;;
1) ;;
*) exit "$probe" ;;
esac

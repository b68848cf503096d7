#!/usr/bin/env bash
# The command line's catalogs kept in step with its code.
#   tools/update-po.sh           regenerates po/tarvolin.pot from the code and
#                                merges it into every po/NAME.po (then translate
#                                what msgmerge marks fuzzy or leaves empty)
#   tools/update-po.sh --check   changes nothing; fails unless the .pot is the
#                                code's and every catalog translates each of its
#                                texts, with no fuzzy, empty or unused entry
set -euo pipefail
cd "$(dirname "$0")/.."

# The texts are the arguments of Translate and TranslatePlural; those given
# to Format are C formats (numbered placeholders), which msgfmt checks.
# File names without lines, so that moving code does not change the .pot.
make_pot() {
    git ls-files 'cli/*.cpp' | LC_ALL=C sort | xargs xgettext --language=C++ --from-code=UTF-8 \
        --keyword= --keyword=Translate --keyword=TranslatePlural:1,2 \
        --flag=Format:1:c-format --add-comments=TRANSLATORS: --add-location=file \
        --package-name=tarvolin --msgid-bugs-address= --omit-header --sort-output \
        --output="$1"
}

languages=$(grep -v '^#' po/LINGUAS)

if [[ ${1-} != --check ]]; then
    make_pot po/tarvolin.pot
    for language in $languages; do
        msgmerge --quiet --update --backup=none --no-fuzzy-matching --add-location=file \
            --sort-output "po/$language.po" po/tarvolin.pot
    done
    exit 0
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
make_pot "$scratch/tarvolin.pot"
if ! diff -u po/tarvolin.pot "$scratch/tarvolin.pot" >"$scratch/pot.diff"; then
    echo "po/tarvolin.pot is not the code's texts; run tools/update-po.sh:" >&2
    cat "$scratch/pot.diff" >&2
    failed=1
fi
for language in $languages; do
    merged=$scratch/$language.po
    msgmerge --quiet --no-fuzzy-matching --output-file="$merged" "po/$language.po" "$scratch/tarvolin.pot"
    for kind in untranslated only-fuzzy only-obsolete; do
        entries=$(msgattrib --"$kind" --no-wrap "$merged" | grep '^#\?~\? *msgid ' | grep -v '^msgid ""$' || true)
        if [[ -n $entries ]]; then
            echo "po/$language.po: ${kind#only-} entries:" >&2
            echo "$entries" >&2
            failed=1
        fi
    done
    msgfmt --check --output-file=/dev/null "po/$language.po" || failed=1
done
exit "$failed"

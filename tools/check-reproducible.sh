#!/usr/bin/env bash
# make dist-check: builds the release of the last commit twice, in two fresh
# clones at different paths, and compares the two dist/ byte for byte. Kept
# for inspection when they differ.
set -euo pipefail
cd "$(dirname "$0")/.."
commit=$(git rev-parse HEAD)
if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
    echo "dist-check: uncommitted changes are not part of the check; it builds $commit"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/orva-dist-check.XXXXXX")
# Different depths, so no path can hide in a field of fixed width.
clones=("$work/one" "$work/second/clone")
for clone in "${clones[@]}"; do
    git clone -q --no-checkout . "$clone"
    git -C "$clone" checkout -q --detach "$commit"
    echo "dist-check: make dist in $clone"
    start=$SECONDS
    make -C "$clone" dist >"$clone.log" 2>&1 || {
        echo "dist-check: make dist failed in $clone; see $clone.log" >&2
        exit 1
    }
    echo "dist-check: took $((SECONDS - start)) s"
done

a=${clones[0]}/dist b=${clones[1]}/dist
for clone in "${clones[@]}"; do
    echo "dist-check: $clone/dist/SHA256SUMS:"
    cat "$clone/dist/SHA256SUMS"
done
if diff -r "$a" "$b" >/dev/null; then
    echo "dist-check: the two builds are identical ($(ls "$a" | wc -l) files)"
    rm -rf "$work"
    exit 0
fi
echo "dist-check: the builds differ; both are kept in $work" >&2
diff "$a/SHA256SUMS" "$b/SHA256SUMS" >&2 || true
diff -rq "$a" "$b" >&2 || true
exit 1

#!/usr/bin/env bash
# make fuzz: every fuzz target under libFuzzer (clang, ASan, UBSan; the fuzz
# preset's build in build/fuzz) for SECONDS each, one after the other, from
# its seeds in tests/fuzz/corpus/ and what earlier runs found in
# build/fuzz/corpus/. A crash, a sanitizer report or an oracle failure leaves
# its input in build/fuzz/crashes/ and fails the run; the logs are in
# build/fuzz/logs/.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
case $seconds in '' | *[!0-9]* | 0)
    echo "fuzz: FUZZ_SECONDS must be a whole number of seconds above 0, not '$seconds'" >&2
    exit 2 ;;
esac

# Afresh when the presets changed, as the Makefile does for the other builds.
if [ ! build/fuzz/CMakeCache.txt -nt CMakePresets.json ]; then
    cmake --fresh --preset fuzz >/dev/null || exit 1
fi
cmake --build --preset fuzz || exit 1

out=build/fuzz
mkdir -p "$out/crashes" "$out/logs" "$out/corpus"
passed=0
failed=0
for seeds in tests/fuzz/corpus/*/; do
    name=$(basename "$seeds")
    work=$out/corpus/$name
    log=$out/logs/$name.log
    mkdir -p "$work"
    before=$(find "$out/crashes" -name "$name-*" | wc -l)
    # -timeout: a single input that runs this long is a hang, a finding too.
    "$out/bin/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$out/crashes/$name-" "$work" "$seeds" >"$log" 2>&1
    status=$?
    after=$(find "$out/crashes" -name "$name-*" | wc -l)
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    summary="$name: ${execs:-?} execs, cov ${cov:-?}, corpus $(find "$work" -type f | wc -l) inputs"
    if [ "$status" -eq 0 ] && [ "$after" -eq "$before" ]; then
        passed=$((passed + 1))
        echo "PASS $summary"
    else
        failed=$((failed + 1))
        echo "FAIL $summary (status $status; input in $out/crashes/, log $log)"
        grep -m 5 -E 'oracle failed|ERROR: |runtime error|SUMMARY' "$log" | sed 's/^/    /'
    fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

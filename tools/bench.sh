#!/usr/bin/env bash
# make bench: the Google Benchmark figures, the engine's bounds, then the command line on this
# machine in this run: the kernel bytes it reads against the entropy it
# delivers, and its speed against pwgen (best of five runs each).
set -euo pipefail
cd "$(dirname "$0")/.."

tarvolin=build/native/bin/tarvolin
build/native/bin/orva_bench --benchmark_counters_tabular=true "$@"

# The engine's worst case over its grid of hard requests, and its bytes per
# bit of entropy for the classic options and every real site's rules.
echo
build/native/bin/orva_engine_grid ../shared/password-rules

best_ms() {
    local best= start end ms
    for _ in 1 2 3 4 5; do
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        ms=$(((end - start) / 1000000))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    echo "$best"
}

length=16 count=100000
run=(-l "$length" -s required -n "$count")
echo
echo "tarvolin ${run[*]}: kernel bytes read (getrandom, counted by strace):"
bits=$("$tarvolin" "${run[@]:0:4}" --entropy 2>&1 >/dev/null | sed -n 's/^entropy: \([0-9.]*\) bits.*/\1/p')
if command -v strace >/dev/null; then
    trace=$(mktemp)
    strace -f -qq -e trace=getrandom -o "$trace" "$tarvolin" "${run[@]}" >/dev/null
    bytes=$(awk -F'= ' '/getrandom/ { sum += $NF } END { print sum + 0 }' "$trace")
    rm -f "$trace"
    awk -v bytes="$bytes" -v bits="$bits" -v count="$count" 'BEGIN {
        per = bytes / count; ideal = bits / 8; ratio = per / ideal
        printf "  %d bytes, %.2f per password; entropy %.2f bits = %.2f bytes per password\n", bytes, per, bits, ideal
        printf "  ratio %.3f (goal at most 1.10: %s)\n", ratio, (ratio <= 1.10 ? "met" : "MISSED")
    }'
else
    echo "  strace is not installed: see Batch_CliKernelBytes above"
fi

echo
echo "$count passwords of length $length with symbols, wall time, best of 5:"
ours=$(best_ms "$tarvolin" "${run[@]}")
echo "  tarvolin ${run[*]}: ${ours} ms"
if command -v pwgen >/dev/null; then
    theirs=$(best_ms pwgen -s -y "$length" "$count")
    echo "  pwgen -s -y $length $count:                ${theirs} ms"
    awk -v a="$theirs" -v b="$ours" 'BEGIN {
        r = a / (b > 0 ? b : 1)
        printf "  pwgen / tarvolin: %.1f times (goal at least 20: %s)\n", r, (r >= 20 ? "met" : "MISSED")
    }'
else
    echo "  pwgen is not installed: no comparison"
fi

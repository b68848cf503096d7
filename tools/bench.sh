#!/usr/bin/env bash
# make bench: the Google Benchmark figures, then the command line against
# pwgen on this machine in this run (best of five runs each).
set -euo pipefail
cd "$(dirname "$0")/.."

build/native/bin/orva_bench --benchmark_counters_tabular=true "$@"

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

echo
echo "100,000 passwords of length 16 with symbols, wall time, best of 5:"
ours=$(best_ms build/native/bin/tarvolin -l 16 -s required -n 100000)
echo "  tarvolin -l 16 -s required -n 100000: ${ours} ms"
if command -v pwgen >/dev/null; then
    theirs=$(best_ms pwgen -s -y 16 100000)
    echo "  pwgen -s -y 16 100000:                ${theirs} ms"
    awk -v a="$theirs" -v b="$ours" 'BEGIN { printf "  pwgen / tarvolin: %.1f times\n", a / (b > 0 ? b : 1) }'
else
    echo "  pwgen is not installed: no comparison"
fi

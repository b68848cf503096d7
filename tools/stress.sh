#!/usr/bin/env bash
# make stress: the end-to-end suites N times in a row (default 3), then once
# more with every core kept busy by background loops, as on a loaded CI
# machine. The last line is "N passed, N failed"; the status is nonzero when
# any run failed. Not part of make test: it takes a few minutes.
#
#   tools/stress.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-3}
if [[ ! $runs =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: tools/stress.sh [RUNS]   (RUNS a positive whole number)" >&2
    exit 2
fi

log_dir=build/stress
mkdir -p "$log_dir"
passed=0
failed=0
busy_pids=()

stop_busy() {
    if ((${#busy_pids[@]})); then
        kill "${busy_pids[@]}" 2>/dev/null || true
        wait "${busy_pids[@]}" 2>/dev/null || true
        busy_pids=()
    fi
}
trap stop_busy EXIT

# The i686 build too, where this machine runs 32-bit programs; a probe that
# cannot tell fails the run rather than skip that suite.
presets=(win64)
probe=0
tools/probe-i386.py >/dev/null || probe=$?
case $probe in
0) presets+=(win32) ;;
1) ;;
*)
    echo "stress: cannot tell whether this machine runs 32-bit programs (the probe failed with status $probe)" >&2
    exit "$probe"
    ;;
esac
echo "e2e suites: ${presets[*]}"

run_once() {
    local name=$1 start status=0 preset
    start=$(date +%s)
    : >"$log_dir/$name.log"
    for preset in "${presets[@]}"; do
        ctest --preset "$preset" -R '^e2e$' >>"$log_dir/$name.log" 2>&1 || status=$?
    done
    local seconds=$(($(date +%s) - start))
    if ((status == 0)); then
        passed=$((passed + 1))
        echo "$name: passed in ${seconds} s"
    else
        failed=$((failed + 1))
        echo "$name: FAILED in ${seconds} s; the failed checks:"
        grep -E 'Test failed' "$log_dir/$name.log" | sed 's/^/    /' || true
        echo "    (full log: $log_dir/$name.log)"
    fi
}

for ((i = 1; i <= runs; i++)); do
    run_once "run-$i"
done

cores=$(nproc)
for ((i = 0; i < cores; i++)); do
    (while :; do :; done) &
    busy_pids+=($!)
done
run_once "run-$((runs + 1))-with-$cores-busy-cores"
stop_busy

echo "$passed passed, $failed failed"
((failed == 0))

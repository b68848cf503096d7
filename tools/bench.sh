#!/usr/bin/env bash
# make bench: the Google Benchmark figures, the engine's bounds, then the
# command line on this machine in this run: the kernel bytes it reads against
# the entropy it delivers, its time against the kernel's delivery of those
# bytes (best of 11 alternating runs), hard requests beyond the program's
# start, and its speed against pwgen (best of five runs each); last, those
# goals in one table.
set -euo pipefail
cd "$(dirname "$0")/.."

tarvolin=build/native/bin/tarvolin

# Every goal of the command line, one row each, printed together at the end.
goals=()
# A row: what was measured, the figure, the goal, met or MISSED.
goal_row() {
    goals+=("$(printf '  %-92s %8s  %-8s %s' "$1" "$2" "$3" "$4")")
}
build/native/bin/orva_bench --benchmark_counters_tabular=true "$@"

# The engine's worst case over its grid of hard requests, and its bytes per
# bit of entropy for the classic options and every real site's rules.
# Each grid's output is kept for the table of goals at the end.
grids=$(mktemp -d)
trap 'rm -rf "$grids"' EXIT
echo
build/native/bin/orva_engine_grid ../shared/password-rules | tee "$grids/passwords"

# Passphrases: the worst first passphrase and the worst later one over a
# grid of requests, the cost model's figure, and the engine's bytes per bit
# of entropy.
echo
build/native/bin/orva_passphrase_grid | tee "$grids/passphrases"

# The wall time of one run of a command, in ms.
run_ms() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

# The smaller of a best time so far (empty for none) and a new time.
least() {
    if [ -z "$1" ] || [ "$2" -lt "$1" ]; then echo "$2"; else echo "$1"; fi
}

# The best of five runs of a command, in ms.
best_ms() {
    local best=
    for _ in 1 2 3 4 5; do
        best=$(least "$best" "$(run_ms "$@")")
    done
    echo "$best"
}

# The best times of two commands in ms, as "A B": their runs alternate, so a
# machine whose speed drifts (a shared host) weighs on both alike.
best_of_alternating() {
    local rounds=$1 split best_a= best_b= i
    shift
    for ((split = 1; split <= $#; split++)); do [ "${!split}" = "--" ] && break; done
    local a=("${@:1:split-1}") b=("${@:split+1}")
    for ((i = 0; i < rounds; i++)); do
        best_a=$(least "$best_a" "$(run_ms "${a[@]}")")
        best_b=$(least "$best_b" "$(run_ms "${b[@]}")")
    done
    echo "$best_a $best_b"
}

# The kernel bytes a run reads from getrandom, counted by strace.
kernel_bytes() {
    local trace bytes
    trace=$(mktemp)
    strace -f -qq -e trace=getrandom -o "$trace" "$@" >/dev/null
    bytes=$(awk -F'= ' '/getrandom/ { sum += $NF } END { print sum + 0 }' "$trace")
    rm -f "$trace"
    echo "$bytes"
}

# The goal's run: a million passwords of 16 with symbols, against the
# kernel's own delivery of the bytes it reads (head from /dev/urandom), both
# timed in this run, and those bytes against the entropy delivered.
length=16 count=1000000
run=(-l "$length" -s required -n "$count")
bits=$("$tarvolin" "${run[@]:0:4}" --entropy 2>&1 >/dev/null | sed -n 's/^entropy: \([0-9.]*\) bits.*/\1/p')
echo
echo "tarvolin ${run[*]}:"
if command -v strace >/dev/null; then
    bytes=$(kernel_bytes "$tarvolin" "${run[@]}")
    awk -v bytes="$bytes" -v bits="$bits" -v count="$count" 'BEGIN {
        per = bytes / count; ideal = bits / 8; ratio = per / ideal
        printf "  kernel bytes read (getrandom, counted by strace): %d, %.2f per password\n", bytes, per
        printf "  entropy %.2f bits = %.2f bytes per password\n", bits, ideal
        printf "  kernel bytes / entropy: %.3f (goal at most 1.05: %s)\n", ratio, (ratio <= 1.05 ? "met" : "MISSED")
    }'
    goal_row "tarvolin ${run[*]}: kernel bytes / entropy" \
        "$(awk -v b="$bytes" -v bits="$bits" -v n="$count" 'BEGIN { printf "%.3f", b / n / (bits / 8) }')" \
        "<= 1.05" "$(awk -v b="$bytes" -v bits="$bits" -v n="$count" 'BEGIN { print (b / n / (bits / 8) <= 1.05 ? "met" : "MISSED") }')"
    read -r ours kernel < <(best_of_alternating 11 "$tarvolin" "${run[@]}" -- head -c "$bytes" /dev/urandom)
    echo "  wall time, best of 11 alternating runs: tarvolin ${ours} ms, head -c $bytes /dev/urandom ${kernel} ms"
    awk -v a="$ours" -v b="$kernel" 'BEGIN {
        r = a / (b > 0 ? b : 1)
        printf "  tarvolin / kernel delivery: %.2f times (goal at most 2.5: %s)\n", r, (r <= 2.5 ? "met" : "MISSED")
    }'
    goal_row "tarvolin ${run[*]}: time / the kernel's delivery" \
        "$(awk -v a="$ours" -v b="$kernel" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1) }')" "<= 2.5" \
        "$(awk -v a="$ours" -v b="$kernel" 'BEGIN { print (a / (b > 0 ? b : 1) <= 2.5 ? "met" : "MISSED") }')"
else
    echo "  strace is not installed: see Batch_CliKernelBytes above"
fi

# The kernel bytes that 100000 passphrases, or passwords whose letters are
# folded into one case, read against their entropy: the defaults, the example
# of the rules, and the classic single-case options.
for request in "-w 5" "-w 64 --word-case mixed --separator -0123456789" "-w 4 --separator -0123456789 --word-case mixed --rules maxlength:32;required:digit;required:upper;allowed:lower,[-]" "-l 20 -c lower" "-c upper -l 12"; do
    read -r -a args <<<"$request"
    bits=$("$tarvolin" "${args[@]}" --entropy 2>&1 >/dev/null | sed -n 's/^entropy: \([0-9.]*\) bits.*/\1/p')
    echo
    echo "tarvolin ${args[*]} -n 100000:"
    if command -v strace >/dev/null; then
        bytes=$(kernel_bytes "$tarvolin" "${args[@]}" -n 100000)
        ratio=$(awk -v bytes="$bytes" -v bits="$bits" 'BEGIN { printf "%.3f", bytes / (bits / 8 * 100000) }')
        verdict=$(awk -v r="$ratio" 'BEGIN { print (r <= 1.10 ? "met" : "MISSED") }')
        echo "  kernel bytes read: $bytes for $bits bits each"
        echo "  kernel bytes / entropy: $ratio (goal at most 1.10: $verdict)"
        goal_row "tarvolin ${args[*]:0:6} -n 100000: kernel bytes / entropy" "$ratio" "<= 1.10" "$verdict"
    else
        echo "  strace is not installed: see the grids above"
    fi
done

# Hard requests as whole processes, each against a run of the classic
# options: what a user waits for beyond the program's own start. The hardest
# passphrase of the grid, ten single characters under a run limit, and many
# required characters under a loose one.
beyond_start() {
    local name=$1 a b
    shift
    read -r a b < <(best_of_alternating 11 "$tarvolin" "$@" -- "$tarvolin")
    echo
    echo "tarvolin $name, a whole process, best of 11 alternating runs:"
    echo "  ${a} ms, against ${b} ms for tarvolin alone"
    local verdict=met
    [ $((a - b)) -lt 10 ] || verdict=MISSED
    echo "  beyond the start: $((a - b)) ms (goal under 10 ms: $verdict)"
    goal_row "tarvolin $name: ms beyond the start" "$((a - b))" "< 10" "$verdict"
}
ten="required: [a]; required: [b]; required: [c]; required: [d]; required: [e]; required: [f]; required: [g]; required: [h]; required: [i]; required: [j]"
beyond_start "-w 64 --rules 'minlength: 480; ...'" -w 64 --separator -0123456789 --word-case mixed \
    --rules "minlength: 480; maxlength: 544; required: digit; required: upper; required: [-]; allowed: lower"
beyond_start "-w 64 --separator '' --rules 'max-consecutive: 1'" -w 64 --separator '' \
    --rules "max-consecutive: 1"
beyond_start "--rules '[a] .. [j], [XYZ], max-consecutive: 5' -l 40 -n 1" \
    --rules "$ten; allowed: [XYZ]; max-consecutive: 5; minlength: 40; maxlength: 40" -n 1
beyond_start "--rules 'max-consecutive: 9' -l 59 --require upper=4,symbol=8,digit=8 -n 1" \
    --rules "max-consecutive: 9; minlength: 59; maxlength: 59" --require upper=4,symbol=8,digit=8 -n 1

# pwgen for reference, on a tenth of the count: it is far slower.
count=$((count / 10))
run=(-l "$length" -s required -n "$count")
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
    goal_row "pwgen -s -y $length $count / tarvolin ${run[*]}" \
        "$(awk -v a="$theirs" -v b="$ours" 'BEGIN { printf "%.1f", a / (b > 0 ? b : 1) }')" ">= 20" \
        "$(awk -v a="$theirs" -v b="$ours" 'BEGIN { print (a / (b > 0 ? b : 1) >= 20 ? "met" : "MISSED") }')"
else
    echo "  pwgen is not installed: no comparison"
fi

# The time and randomness goals of both front ends, in one table.
echo
echo "The engine's goals, for passwords and passphrases alike:"
for front in passwords passphrases; do
    grep -h "(goal" "$grids/$front" | sed "s/^ */  $(printf '%-12s' "$front") /"
done
echo
echo "The command line's goals in this run (the engine's own are in its grid above):"
printf '  %-92s %8s  %-8s %s\n' "measured" "figure" "goal" ""
printf '%s\n' "${goals[@]}"

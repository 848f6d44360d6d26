#!/usr/bin/env bash
# Runs every fuzz target of a fuzz tree (`$1`, default build/fuzz) for a fixed, seeded number of
# inputs over its seed corpora (tests/fixtures/fuzz) and its dictionary (tests/fuzz), `$2` targets at
# a time (default 2). Each run starts from an empty working corpus, so the same tree gives the same
# inputs. A text file's target first sweeps its seeds' one-byte neighbours (tests/fuzz/FuzzSweep.h:
# the first bytes of every line's leading token, each changed to every byte of its kind), then
# makes its own mutations. A crash, a leak or a timeout fails the run; its input is kept as
# build/fuzz/crashes/<target>-crash-<hash> (each run empties that folder), to be added to the
# target's corpus folder, which the ordinary tests replay.
set -uo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build/fuzz}
lanes=${2:-2}

# target | seed folders | dictionary | largest input | inputs after the sweep | bytes of each leading
# token the sweep changes (none: no sweep, a target of no text file)
# Longest first, by their processor time on a free core: each lane takes the next row not taken
# when it is done with one, so the lanes end together.
TARGETS="
solver_run_fuzz|project solver|project.dict|65536|4000|
values_read_fuzz|values|values.dict|4096|4000|2
project_read_fuzz|project solver|project.dict|65536|1500|1
library_read_fuzz|library|library.dict|8192|8000|2
search_replace_fuzz|search|search.dict|512|1200|
config_read_fuzz|config|config.dict|8192|5000|2
recent_read_fuzz|recent|recent.dict|8192|4000|2
weather_read_fuzz|weather|weather.dict|4096|15000|2
results_read_fuzz|sim|sim.dict|65536|16000|
solver_values_fuzz|solver_values|solver_values.dict|256|1000|
"

work="$tree/fuzz-work"
crashes="$tree/crashes"
rm -rf "$work" "$crashes"
mkdir -p "$work" "$crashes"
# The targets' scratch files (tests/fuzz/FuzzData.h) go to a folder in memory where there is one:
# on a disk each save's flush would keep a target waiting.
scratch=""
if [ -d /dev/shm ] && [ -w /dev/shm ] && scratch=$(mktemp -d /dev/shm/vorodid-fuzz.XXXXXX); then
    export TMPDIR="$scratch"
    trap 'rm -rf "$scratch"' EXIT
fi

# Runs one row of TARGETS; its output goes to $work/<target>.log.
fuzz_one() {
    local name seeds dict max runs sweep
    IFS='|' read -r name seeds dict max runs sweep <<<"$1"
    local exe="$tree/tests/fuzz/$name" corpus="$work/$name" flags=() folders=()
    mkdir -p "$corpus"
    for s in $seeds; do folders+=("tests/fixtures/fuzz/$s"); done
    [ -n "$dict" ] && flags+=("-dict=tests/fuzz/$dict")
    local t0=$SECONDS rc=0 swept=0
    # The sweep's inputs come before the row's own; a text file's target also follows the bytes
    # its reader compares with a constant (-use_value_profile), and takes inputs as long as a seed
    # from the start (-len_control=0), which the sweep's inputs are.
    if [ -n "$sweep" ]; then
        flags+=(-len_control=0 -use_value_profile=1)
        export VORODID_FUZZ_SWEEP_BYTES="$sweep"
        swept=$(VORODID_FUZZ_SWEEP_COUNT=1 "$exe" "$corpus" "${folders[@]}" 2>/dev/null | tail -n 1)
        if ! [[ "$swept" =~ ^[0-9]+$ ]]; then
            echo "$name: FAILED: the sweep's size could not be had"
            return 1
        fi
    fi
    local TIMEFORMAT='%U %S'
    { time "$exe" -seed=1 -runs="$((runs + swept))" -max_len="$max" -timeout=10 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$crashes/$name-" "${flags[@]}" "$corpus" "${folders[@]}" \
        >"$work/$name.log" 2>&1; } 2>"$work/$name.time" || rc=$?
    local done_runs cpu
    done_runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
    cpu=$(awk '{ printf "%.0f", $1 + $2 }' "$work/$name.time")
    if [ "$rc" -eq 0 ]; then
        echo "$name: ${done_runs:-?} inputs ($swept of the sweep) in $((SECONDS - t0)) s, ${cpu:-?} s of processor time"
    else
        echo "$name: FAILED (exit $rc) after $((SECONDS - t0)) s; the input is in $crashes, the log in $work/$name.log"
        grep -m 5 -E "ERROR|SUMMARY|Test unit written" "$work/$name.log"
    fi
    return "$rc"
}

rows=()
while read -r row; do [ -n "$row" ] && rows+=("$row"); done <<<"$TARGETS"
# The index of the next row no lane has taken; rows past the last mean none is left.
echo 0 >"$work/next-row"
row_take() {
    (
        flock 9
        local i
        i=$(cat "$work/next-row")
        echo $((i + 1)) >"$work/next-row"
        echo "$i"
    ) 9>"$work/next-row.lock"
}
pids=()
for ((lane = 0; lane < lanes; lane++)); do
    (
        rc=0
        while i=$(row_take) && [ "$i" -lt "${#rows[@]}" ]; do fuzz_one "${rows[$i]}" || rc=1; done
        exit "$rc"
    ) &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit "$status"

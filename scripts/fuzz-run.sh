#!/usr/bin/env bash
# Runs every fuzz target of a fuzz tree (`$1`, default build/fuzz) for a fixed, seeded number of
# inputs over its seed corpora (tests/fixtures/fuzz), `$2` targets at a time (default 2). Each run
# starts from an empty working corpus, so the same tree gives the same inputs. A crash, a leak or a
# timeout fails the run; its input is kept as build/fuzz/crashes/<target>-crash-<hash> (each run
# empties that folder), to be added to the target's corpus folder, which the ordinary tests replay.
set -uo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build/fuzz}
lanes=${2:-2}

# target | seed folders | dictionary | largest input | inputs
TARGETS="
project_read_fuzz|project|project.dict|65536|5000
solver_run_fuzz|project solver|project.dict|65536|4000
solver_values_fuzz|solver_values||256|1000
search_replace_fuzz|search||512|1200
library_read_fuzz|library||8192|16000
config_read_fuzz|config|config.dict|8192|6000
recent_read_fuzz|recent||8192|5000
results_read_fuzz|sim||65536|16000
values_read_fuzz|values||4096|16000
weather_read_fuzz|weather||4096|16000
"

work="$tree/fuzz-work"
crashes="$tree/crashes"
rm -rf "$work" "$crashes"
mkdir -p "$work" "$crashes"

# Runs one row of TARGETS; its output goes to $work/<target>.log.
fuzz_one() {
    local name seeds dict max runs
    IFS='|' read -r name seeds dict max runs <<<"$1"
    local exe="$tree/tests/fuzz/$name" corpus="$work/$name" flags=() folders=()
    mkdir -p "$corpus"
    for s in $seeds; do folders+=("tests/fixtures/fuzz/$s"); done
    [ -n "$dict" ] && flags+=("-dict=tests/fuzz/$dict")
    local t0=$SECONDS rc=0
    "$exe" -seed=1 -runs="$runs" -max_len="$max" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$crashes/$name-" "${flags[@]}" "$corpus" "${folders[@]}" >"$work/$name.log" 2>&1 || rc=$?
    local done_runs
    done_runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
    if [ "$rc" -eq 0 ]; then
        echo "$name: ${done_runs:-?} inputs in $((SECONDS - t0)) s"
    else
        echo "$name: FAILED (exit $rc) after $((SECONDS - t0)) s; the input is in $crashes, the log in $work/$name.log"
        grep -m 5 -E "ERROR|SUMMARY|Test unit written" "$work/$name.log"
    fi
    return "$rc"
}

# The rows dealt to the lanes in turn; each lane runs its rows one after the other.
rows=()
while read -r row; do [ -n "$row" ] && rows+=("$row"); done <<<"$TARGETS"
pids=()
for ((lane = 0; lane < lanes; lane++)); do
    (
        rc=0
        for ((i = lane; i < ${#rows[@]}; i += lanes)); do fuzz_one "${rows[$i]}" || rc=1; done
        exit "$rc"
    ) &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit "$status"

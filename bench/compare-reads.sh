#!/usr/bin/env bash
# Counts the instructions of the file reads of the benchmark's file cases in several trees side by
# side (callgrind, the read alone) and their peak memory, and prints the table with each tree's
# counts against the first tree's.
#
#   bench/compare-reads.sh [--dir DIR] [--jobs N] NEW_TREE OLD_TREE ...
#
# A tree is a checkout of the sources (an old commit's too, e.g. a `git worktree add` of it). Each
# is built in TREE/build/bench (Release, VORODID_BENCH, no sanitizers: configured when it has no
# such folder yet) and bench/ReadCount.cpp of this checkout is built against it. The first tree's
# vorodid_bench writes the inputs (--files-only --keep) into DIR (default /tmp/vorodid-reads).
# Where an old tree is 22cf526, 1406d85, 22a1faf or 5484195 the lines of the targets follow the table
# (every library read at most 1.02 times 5484195's). Ends with 0
# when every read succeeded and every target was met.
set -uo pipefail
dir=/tmp/vorodid-reads
jobs=4
while [ $# -gt 0 ]; do
    case "$1" in
    --dir) dir=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) break ;;
    esac
done
if [ $# -lt 2 ]; then
    echo "usage: $0 [--dir DIR] [--jobs N] NEW_TREE OLD_TREE ..." >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$dir"
dir=$(realpath "$dir")

trees=()
names=()
for t in "$@"; do
    t=$(realpath "$t")
    trees+=("$t")
    names+=("$(git -C "$t" rev-parse --short=7 HEAD)$(git -C "$t" diff --quiet HEAD -- source 2>/dev/null || echo +)")
done

build() {
    local t=$1 b=$1/build/bench
    if [ ! -f "$b/build.ninja" ]; then
        cmake -S "$t" -B "$b" -G Ninja -DVORODID_TREE=native -DCMAKE_BUILD_TYPE=Release -DVORODID_BENCH=ON \
            -DVORODID_TESTS=OFF > "$dir/cmake.log" 2>&1 || { echo "configuring $t failed" >&2; return 1; }
    fi
    ninja -C "$b" -j "$jobs" "${@:2}" > "$dir/ninja.log" 2>&1 || { echo "building $t failed, see $dir/ninja.log" >&2; return 1; }
}

for k in "${!trees[@]}"; do
    t=${trees[$k]}
    if [ "$k" -eq 0 ]; then build "$t" vorodid_core vorodid_bench || exit 1; else build "$t" vorodid_core || exit 1; fi
    g++ -O2 -std=c++17 -I"$t/source" -I"$t/resources" "$here/ReadCount.cpp" "$t/build/bench/libvorodid_core.a" \
        -lpthread -o "$dir/read-count-$k" || { echo "building the driver against $t failed" >&2; exit 1; }
done

echo "the inputs, written by ${names[0]}'s vorodid_bench:"
"${trees[0]}/build/bench/bench/vorodid_bench" --dir "$dir" --files-only --keep || exit 1
echo

# case name | driver arguments | then pairs of: the tree a target is set against | the target
cases=(
    "400 day sch., read|read bench_sched400.prj|22cf526|1.05"
    "400 day sch., open|open bench_sched400.prj|22cf526|1.05"
    "800 day sch., read|read bench_sched800.prj|22cf526|1.05"
    "800 day sch., open|open bench_sched800.prj|22cf526|1.05"
    "10 MB project, open|open bench_files.prj|1406d85|1.02"
    "10 MB, 100 S/S el., open|open bench_ss100.prj||"
    "10 MB, 200 S/S el., open|open bench_ss200.prj||"
    "2 MB 2.0 project, open|open bench_v20.prj|22a1faf|1.02"
    "lib. 5000 airflow el.|library 3 bench_afe5000.lb3|22cf526|1.05|5484195|1.02"
    "lib. 10000 airflow el.|library 3 bench_afe10000.lb3|22cf526|1.05|5484195|1.02"
    "lib. 5000 el., unsorted|library 3 bench_afe5000u.lb3|5484195|1.02"
    "lib. 10000 el., unsorted|library 3 bench_afe10000u.lb3|5484195|1.02"
    "lib. 400 day sch.|library 1 bench_sched400.lb1|22cf526|1.05|5484195|1.02"
    "lib. 800 day sch.|library 1 bench_sched800.lb1|22cf526|1.05|5484195|1.02"
    "lib. 2000 species|library 0 bench_species2000.lb0|5484195|1.02"
    "lib. 4000 species|library 0 bench_species4000.lb0|5484195|1.02"
    "lib. 2000 exp. limits|library 0 bench_xlimits2000.lb0|5484195|1.02"
    "lib. 4000 exp. limits|library 0 bench_xlimits4000.lb0|5484195|1.02"
    "lib. 2000 filters|library 0 bench_filters2000.lb0|5484195|1.02"
    "lib. 4000 filters|library 0 bench_filters4000.lb0|5484195|1.02"
    "lib. 2000 reactions|library 0 bench_reactions2000.lb0|5484195|1.02"
    "lib. 4000 reactions|library 0 bench_reactions4000.lb0|5484195|1.02"
    "lib. 2000 S/S el.|library 0 bench_sources2000.lb0|5484195|1.02"
    "lib. 4000 S/S el.|library 0 bench_sources4000.lb0|5484195|1.02"
    "lib. 2000 week sch.|library 1 bench_weeks2000.lb1|5484195|1.02"
    "lib. 4000 week sch.|library 1 bench_weeks4000.lb1|5484195|1.02"
    "lib. 2000 wind profiles|library 2 bench_wind2000.lb2|5484195|1.02"
    "lib. 4000 wind profiles|library 2 bench_wind4000.lb2|5484195|1.02"
    "lib. 3000 el., 1/3 super|library 3 bench_superafe3000.lb3|5484195|1.02"
    "lib. 6000 el., 1/3 super|library 3 bench_superafe6000.lb3|5484195|1.02"
    "lib. 2000 duct el.|library 4 bench_ducts2000.lb4|5484195|1.02"
    "lib. 4000 duct el.|library 4 bench_ducts4000.lb4|5484195|1.02"
    "lib. 1000 ctrl super el.|library 5 bench_ctrlsuper1000.lb5|5484195|1.02"
    "lib. 2000 ctrl super el.|library 5 bench_ctrlsuper2000.lb5|5484195|1.02"
)


# One count: the instructions of counted_read, and the peak memory in kB of a run outside
# valgrind. Writes "<count> <kB>" to the file given, "failed" when the read fails. Every driver runs
# in DIR with an empty environment and arguments of the same lengths: the string functions' cost
# depends on where their strings lie (near a page's end or not), which the environment and the
# paths move.
count() {
    local out=$1 driver=$2
    shift 2
    local cg ir kb valgrind
    valgrind=$(command -v valgrind)
    cg=$(cd "$(dirname "$out")" && env -i "$valgrind" --tool=callgrind --toggle-collect=counted_read \
        --callgrind-out-file=/dev/null "./$(basename "$driver")" "$@" 2>&1)
    ir=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' <<< "$cg")
    kb=$(cd "$(dirname "$out")" && env -i "./$(basename "$driver")" "$@" | sed -n 's/^ok //p')
    if [ -n "$ir" ] && [ -n "$kb" ] && grep -q '^ok ' <<< "$cg"; then echo "$ir $kb" > "$out"; else echo failed > "$out"; fi
}
export -f count

list=()
for c in "${!cases[@]}"; do
    IFS='|' read -r _ args _ <<< "${cases[$c]}"
    for k in "${!trees[@]}"; do list+=("$dir/count-$c-$k $dir/read-count-$k $args"); done
done
printf '%s\n' "${list[@]}" | xargs -P "$jobs" -I{} bash -c 'count {}'

printf '%-26s' "instructions (M)"
for n in "${names[@]}"; do printf ' %11s' "$n"; done
for n in "${names[@]:1}"; do printf ' %9s' "/$n"; done
printf ' %9s\n' "peak MB+-"
status=0
targets=()
for c in "${!cases[@]}"; do
    IFS='|' read -r -a fields <<< "${cases[$c]}"
    name=${fields[0]}
    ir=()
    kb=()
    for k in "${!trees[@]}"; do
        read -r a b < "$dir/count-$c-$k"
        [ "$a" = failed ] && status=1
        ir+=("$a")
        kb+=("${b:-0}")
    done
    printf '%-26s' "$name"
    for a in "${ir[@]}"; do
        if [ "$a" = failed ]; then printf ' %11s' failed; else printf ' %11.2f' "$(bc -l <<< "$a / 1000000")"; fi
    done
    # The largest difference of peak memory from the first tree's.
    worst=0
    for k in "${!trees[@]}"; do
        [ "$k" -eq 0 ] && continue
        if [ "${ir[0]}" = failed ] || [ "${ir[$k]}" = failed ]; then printf ' %9s' -; continue; fi
        r=$(bc -l <<< "${ir[0]} / ${ir[$k]}")
        printf ' %9.3f' "$r"
        d=$(( (kb[0] - kb[k]) ))
        [ "${d#-}" -gt "${worst#-}" ] && worst=$d
        for ((p = 2; p + 1 < ${#fields[@]}; p += 2)); do
            against=${fields[$p]}
            limit=${fields[$((p + 1))]}
            [ -n "$limit" ] && [ "${names[$k]:0:7}" = "$against" ] || continue
            verdict=met
            [ "$(bc -l <<< "$r <= $limit")" = 1 ] || { verdict="NOT MET"; status=1; }
            targets+=("$(printf '%-26s %s / %s %.3f <= %s %s' "$name" "${names[0]}" "$against" "$r" "$limit" "$verdict")")
        done
    done
    printf ' %+9.2f\n' "$(bc -l <<< "$worst / 1024")"
done
echo
for t in "${targets[@]}"; do echo "$t"; done
exit $status

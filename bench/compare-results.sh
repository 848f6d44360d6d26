#!/usr/bin/env bash
# Runs two builds of the solver on the same projects and compares what they write byte for byte:
# the results (.sim), report (.rpt), restart (.rst), duct balance (.bal) and exposure (.ebw)
# files, and the log. Each project runs in a folder of links to its own folder's files.
#
#   bench/compare-results.sh OLD_SOLVER NEW_SOLVER [PROJECT.prj ...]
#
# Without projects: the sample house and every project under tests/fixtures. Prints one line
# per project and ends with 0 when every file is the same (a project both refuse counts as same).
set -uo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 OLD_SOLVER NEW_SOLVER [PROJECT.prj ...]" >&2
    exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -eq 0 ]; then
    set -- "$root/samples/house.prj" $(find "$root/tests/fixtures" -name '*.prj' | sort)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
same=0
differ=0
for prj in "$@"; do
    dir=$(dirname "$(realpath "$prj")")
    name=$(basename "$prj" .prj)
    codes=""
    for side in old new; do
        rm -rf "$work/$side"
        mkdir -p "$work/$side"
        # The project's folder without results of earlier runs.
        find "$dir" -maxdepth 1 -type f ! -name '*.sim' ! -name '*.rpt' ! -name '*.rst' ! -name '*.bal' \
            ! -name '*.ebw' ! -name '*.log' -exec cp -s -t "$work/$side" {} +
        solver=$old
        [ "$side" = new ] && solver=$new
        (cd "$work/$side" && timeout 600 "$solver" "$name.prj" > /dev/null 2>&1)
        codes="$codes $?"
    done
    verdict=same
    for ext in sim rpt rst bal ebw; do
        a="$work/old/$name.$ext"
        b="$work/new/$name.$ext"
        if [ -e "$a" ] || [ -e "$b" ]; then
            cmp -s "$a" "$b" || verdict="DIFFERS ($ext)"
        fi
    done
    if ! cmp -s "$work/old/$name.log" "$work/new/$name.log"; then
        [ "$verdict" = same ] && verdict="DIFFERS (log)"
    fi
    read -r code_old code_new <<< "$codes"
    [ "$code_old" != "$code_new" ] && verdict="DIFFERS (exit $code_old and $code_new)"
    printf '%-60s exit %s  %s\n' "${prj#"$root/"}" "$code_old" "$verdict"
    if [ "$verdict" = same ]; then same=$((same + 1)); else differ=$((differ + 1)); fi
done
echo "$same same, $differ differ"
[ "$differ" -eq 0 ]

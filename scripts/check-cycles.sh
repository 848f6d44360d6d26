#!/usr/bin/env bash
# Fails when units (a header with its .cpp) below the app tie into an include circle of more than
# two units. Prints each such circle's members; with -a prints every circle, app included, and passes.
set -euo pipefail
cd "$(dirname "$0")/.."
all=0
[ "${1:-}" = "-a" ] && all=1

find source -name '*.h' -o -name '*.cpp' | sort | awk -v all="$all" '
function unit_of(path) { sub(/\.(h|cpp)$/, "", path); return path }
function visit(v,    i, w) {
    index_of[v] = lowlink[v] = ++counter
    stack[++top] = v; on_stack[v] = 1
    for (i = 1; i <= degree[v]; ++i) {
        w = edge[v, i]
        if (!(w in index_of)) {
            visit(w)
            if (lowlink[w] < lowlink[v]) lowlink[v] = lowlink[w]
        } else if (on_stack[w] && index_of[w] < lowlink[v]) {
            lowlink[v] = index_of[w]
        }
    }
    if (lowlink[v] == index_of[v]) {
        size = 0; members = ""
        do {
            w = stack[top--]; on_stack[w] = 0
            ++size; members = members "\n    " w
        } while (w != v)
        if (size > 2) {
            app_only = (v ~ /^source\/app\//)
            print (app_only ? "app " : "") "circle of " size " units:" members
            if (!app_only) bad = 1
        }
    }
}
{
    file = $0
    u = unit_of(file)
    unit[u] = 1
    while ((getline line < file) > 0) {
        if (line !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
        header = line
        sub(/^[^"]*"/, "", header); sub(/".*$/, "", header)
        if ((getline probe < ("source/" header)) < 0) continue   # not a header of source/
        close("source/" header)
        t = unit_of("source/" header)
        if (t == u || ((u, t) in seen)) continue
        seen[u, t] = 1
        edge[u, ++degree[u]] = t
    }
    close(file)
}
END {
    for (u in unit) if (!(u in index_of)) visit(u)
    if (bad) {
        print "cycle check: units below the app include each other in a circle"
        exit all ? 0 : 1
    }
    print "cycle check: no include circle of more than two units below the app"
}
'

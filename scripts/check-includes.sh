#!/usr/bin/env bash
# Fails when a file under source/ includes a header of a floor it may not include.
# A file's floor is that of its folder: a unit named below (a header with its .cpp) has its own
# floor, so has a folder named below by its first two components (the solver program's window),
# a `ui` folder inside a subsystem is the user interface, any other folder is named below by its
# first component. The domain is three floors: the records others build on (with the model's
# numbered lists and its level record), the building model's records (with the grid's cell
# layers they are drawn into), and the drawing grid's edits and checks.
set -euo pipefail
cd "$(dirname "$0")/.."

# floor  | folders                                        | may include
floors="
core    | core                                           | core
records | elements contaminants schedules model/ModelList model/ModelFlags model/Level | core records
model   | model zaroredaz/Layers zaroredaz/Walls schedules/WindPressure project/ProjectName | core records model
grid    | zaroredaz                                      | core records model grid
files   | project library results                        | core records model grid files
solver  | solver                                         | core records model grid files solver
solverui | solver/ui                                     | core records model grid files solver solverui
converter | converter                                    | core records model grid converter
shell   | shell                                          | core records model grid files shell
ui      | ui chart                                       | core records model grid files shell ui
app     | app                                            | core records model grid files shell ui app
"

find source -name '*.h' -o -name '*.cpp' | sort | awk -v floors="$floors" '
BEGIN {
    n = split(floors, rows, "\n")
    for (i = 1; i <= n; ++i) {
        if (split(rows[i], col, "|") != 3) continue
        split(col[1], w, " "); name = w[1]
        m = split(col[2], w, " "); for (j = 1; j <= m; ++j) folder[w[j]] = name
        m = split(col[3], w, " "); for (j = 1; j <= m; ++j) allowed[name, w[j]] = 1
    }
}
function floor_of(path,    p, unit) {
    sub(/^source\//, "", path)
    unit = path; sub(/\.(h|cpp)$/, "", unit)
    if (unit in folder) return folder[unit]
    split(path, p, "/")
    if ((p[1] "/" p[2]) in folder) return folder[p[1] "/" p[2]]
    if (path ~ /(^|\/)ui\//) return "ui"
    return (p[1] in folder) ? folder[p[1]] : ""
}
{
    file = $0
    mine = floor_of(file)
    if (mine == "") { print file ": folder has no floor"; bad = 1; next }
    line_no = 0
    while ((getline line < file) > 0) {
        ++line_no
        if (line !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
        header = line
        sub(/^[^"]*"/, "", header); sub(/".*$/, "", header)
        if ((getline probe < ("source/" header)) < 0) continue   # not a header of source/
        close("source/" header)
        theirs = floor_of("source/" header)
        if (theirs == "" || !((mine, theirs) in allowed)) {
            print file ":" line_no ": " mine " includes " theirs " (" header ")"
            bad = 1
        }
    }
    close(file)
}
END { if (bad) { print "include check: a file includes a floor above its own"; exit 1 } }
'
echo "include check: every include runs downward"

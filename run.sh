#!/usr/bin/env bash
# Installs what is missing, builds the Windows tree and starts the editor under Wine on a copy
# of the sample project (projects/house.prj, made at the first run and kept after; git ignores
# the folder). Uses the display it finds ($DISPLAY); without one, say how to get one.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
# Ninja's own default (the cores + 2) unless JOBS is set.
jobs=$(jobs_setting "") || exit 2

stage "install" install_packages
stage "configure win64" cmake -S . -B build/win64 -G Ninja -DVORODID_TREE=win64 \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake"
stage "build win64" ninja -C build/win64 ${jobs:+-j"$jobs"} VOZORAR2 DEDUVAV2

if [ ! -f build/win64/VOZORAR2.exe ]; then
    echo "The editor is not built yet; the build above finished."
    exit 0
fi
if [ -z "${DISPLAY:-}" ]; then
    echo "No display: start one with 'Xvfb :1 -screen 0 1280x1024x24 &' and 'export DISPLAY=:1', or run"
    echo "'xvfb-run -a ./run.sh'."
    exit 1
fi
# The editor's own prefix, apart from the tests' (test.sh); its windows left to the window manager.
export WINEPREFIX="$PWD/$EDITOR_PREFIX" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
managed_windows
# The checkout's own sample stays as it is: the editor saves the copy.
copy=$(sample_project_prepare) || exit 1
project="$PWD/$copy"
# The editor takes a Windows path; Wine maps the Linux root to drive Z:.
exec wine build/win64/VOZORAR2.exe "$(winepath -w "$project" 2>/dev/null || echo "Z:$project")"

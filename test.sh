#!/usr/bin/env bash
# Installs what is missing, builds the four trees and runs every test of the native and
# win64 trees (the win64 ones under Wine on a private Xvfb display) and every fuzz target of the
# fuzz tree for a fixed, seeded number of inputs.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
jobs=$(jobs_setting "$(nproc)") || exit 2

stage "install" install_packages
stage "include check" scripts/check-includes.sh
stage "cycle check" scripts/check-cycles.sh

stage "configure native" cmake -S . -B build/native -G Ninja -DVORODID_TREE=native
stage "build native" ninja -C build/native -j"$jobs"
stage "configure win64" cmake -S . -B build/win64 -G Ninja -DVORODID_TREE=win64 \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake"
stage "build win64" ninja -C build/win64 -j"$jobs"
stage "configure win32" cmake -S . -B build/win32 -G Ninja -DVORODID_TREE=win32 -DVORODID_TESTS=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake"
stage "build win32" ninja -C build/win32 -j"$jobs"
stage "configure fuzz" cmake -S . -B build/fuzz -G Ninja -DVORODID_TREE=native -DVORODID_FUZZ=ON -DVORODID_TESTS=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
stage "build fuzz" ninja -C build/fuzz -j"$jobs" fuzz_targets

status=0
stage "test native" ctest --test-dir build/native -j"$jobs" --output-on-failure || status=1
stage "fuzz" scripts/fuzz-run.sh build/fuzz "$((jobs < 2 ? 1 : 2))" || status=1

start_display
# The editor's prefix (run.sh) is not the tests'; an older test.sh marked its windows unmanaged.
(export WINEPREFIX="$PWD/$EDITOR_PREFIX" && managed_windows)
keeper="$PWD/build/win64/tests/desktop_keeper.exe"
start_wineserver "$TEST_PREFIX" "$keeper"
# The focus entries run in lanes of their own display and Wine server, up to four at once.
lanes=$((jobs < 4 ? jobs : 4))
start_focus_lanes "$lanes" "$TEST_PREFIX" build/win64/focus-lanes "$keeper"
stage "prefix check" check_prefixes build/win64/focus-lanes || status=1
stage "test win64" ctest --test-dir build/win64 -j"$jobs" --output-on-failure --timeout 600 \
    --resource-spec-file "$VORODID_FOCUS_LANES/lanes.json" || status=1
stop_focus_lanes
stop_wineserver
stop_display

if [ "$status" -ne 0 ]; then
    echo "test.sh: FAILED"
else
    echo "test.sh: all tests passed"
fi
exit "$status"

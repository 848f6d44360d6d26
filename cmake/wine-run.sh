#!/usr/bin/env bash
# Runs a Windows program under Wine in the build tree's prefix of the tests (not the editor's), or,
# for an entry that ctest gave a focus lane (scripts/common.sh, start_focus_lanes), on that lane's
# display and prefix.
if [ -n "${VORODID_FOCUS_LANES:-}" ] && [ -n "${CTEST_RESOURCE_GROUP_0_LANES:-}" ]; then
    lane=${CTEST_RESOURCE_GROUP_0_LANES#id:}
    lane=${lane%%,*}
    set -a
    # shellcheck source=/dev/null
    source "$VORODID_FOCUS_LANES/$lane.env"
    set +a
fi
: "${WINEPREFIX:=$(pwd)/test-wineprefix}"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine now and then gives up before the program starts (a failure in a few hundredths of a
# second, nothing printed); such a start is tried once more. A program that ran fails as it is.
start=$(date +%s%N)
wine "$@"
rc=$?
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
if [ "$rc" -ne 0 ] && [ "$elapsed_ms" -lt 100 ]; then
    echo "wine-run: wine ended with $rc after $elapsed_ms ms before the program ran; starting it again" >&2
    sleep 1
    exec wine "$@"
fi
exit "$rc"

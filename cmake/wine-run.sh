#!/usr/bin/env bash
# Runs a Windows program under Wine with the build tree's own prefix.
: "${WINEPREFIX:=$(pwd)/wineprefix}"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"

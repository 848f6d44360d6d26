# Shared by run.sh and test.sh: package installation, timing, display and Wine server.

PACKAGES="cmake ninja-build g++ googletest g++-mingw-w64-x86-64 g++-mingw-w64-i686 mingw-w64-tools \
wine wine64 xvfb xauth x11-utils imagemagick ccache clang lld libclang-rt-14-dev libeigen3-dev"

# Runs a command and prints how long it took.
stage() {
    local name=$1
    shift
    local t0=$SECONDS
    echo "== $name"
    local rc=0
    "$@" || rc=$?
    echo "== $name: $((SECONDS - t0)) s"
    return $rc
}

install_packages() {
    local missing=""
    for p in $PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    if [ -z "$missing" ]; then
        echo "all packages present"
        return 0
    fi
    echo "installing:$missing"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

# The parallel jobs of the builds and of ctest: JOBS from the environment, a positive whole
# number, or `default` when it is not set. Exits with a message on any other value.
jobs_setting() {
    local default=$1
    if [ -z "${JOBS+set}" ]; then
        echo "$default"
        return 0
    fi
    if ! [[ "$JOBS" =~ ^0*[1-9][0-9]{0,5}$ ]]; then
        echo "JOBS must be a positive whole number from 1 to 999999 (the parallel jobs of the build and the tests), not '$JOBS'" >&2
        exit 2
    fi
    echo "$((10#$JOBS))"
}

# The folder of the project run.sh opens: a copy of the sample, apart from the checkout's
# tracked files (git ignores the folder).
PROJECT_FOLDER=projects
# Makes PROJECT_FOLDER and in it a copy of samples/house.prj where nothing stands at the copy's
# name yet, and prints the copy's path: a copy made by an earlier run stays, with the user's
# changes. What stands at the name and is no project file to open (a link that leads nowhere, a
# folder) is left as it is and refused, saying why on stderr; nothing is written through a link.
sample_project_prepare() {
    local copy="$PROJECT_FOLDER/house.prj"
    mkdir -p "$PROJECT_FOLDER" || return 1
    if [ -L "$copy" ] && [ ! -e "$copy" ]; then
        echo "$copy is a link to $(readlink "$copy"), which does not exist: remove the link to have a new copy of samples/house.prj made there, or point it at a project" >&2
        return 1
    fi
    if [ -e "$copy" ] && [ ! -f "$copy" ]; then
        echo "$copy is not a file: move it away to have a new copy of samples/house.prj made there" >&2
        return 1
    fi
    if [ ! -e "$copy" ]; then
        cp samples/house.prj "$copy" || return 1
    fi
    echo "$copy"
}

# The Wine prefix run.sh starts the editor in: its windows are left to the desktop's window manager.
EDITOR_PREFIX=build/win64/wineprefix
# The tests' own prefix (the focus lanes copy it): its windows are unmanaged (see unmanaged_windows).
# The ctest entries of tests/CMakeLists.txt and cmake/wine-run.sh name it too.
TEST_PREFIX=build/win64/test-wineprefix

XVFB_PID=""
# Starts a private Xvfb on a free display number and exports DISPLAY.
start_display() {
    local n
    for n in $(seq 90 130); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
            Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
            XVFB_PID=$!
            export DISPLAY=":$n"
            for _ in $(seq 1 50); do
                [ -e "/tmp/.X11-unix/X$n" ] && return 0
                sleep 0.1
            done
            return 0
        fi
    done
    echo "no free display number" >&2
    return 1
}

stop_display() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
}

# One persistent Wine server for the whole run, in the given prefix (created when new), its
# desktop held by the keeper program `$2` (see hold_desktop).
start_wineserver() {
    export WINEPREFIX="$PWD/$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    if [ ! -d "$WINEPREFIX" ]; then
        echo "creating Wine prefix $WINEPREFIX"
        wineboot -i >/dev/null 2>&1 || true
        # Its registry written out, so that a copy of the prefix is whole.
        wineserver -w >/dev/null 2>&1 || true
    fi
    wineserver -p >/dev/null 2>&1 || true
    # Start Wine's own services here, so that no test program starts them: they would
    # inherit its output and keep ctest waiting.
    wineboot >/dev/null 2>&1 || true
    unmanaged_windows
    crash_dialog_off
    hold_desktop "$2"
}

# The prefix's windows not left to a window manager: the test displays run none, and Wine
# waits two seconds for one at every window it hides (each dialog and box ended).
unmanaged_windows() {
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 ||
        echo "could not set the X11 driver of $WINEPREFIX unmanaged" >&2
}

# A program of the prefix that crashes ends at once with its fault's code: by default Wine shows the
# debugger's crash dialog and the process waits on it for a person (a test would hang until its
# timeout, its output saying nothing of the crash).
crash_dialog_off() {
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 ||
        echo "could not turn the crash dialog of $WINEPREFIX off" >&2
}

# Whether the windows of the prefix `$1` are marked unmanaged in its registry file on disk, the
# file Wine starts from: 0 marked (a Managed value under the X11 driver's key that Wine does not
# read as yes: y, t or 1), 1 not marked, 2 the file is not there or cannot be read.
unmanaged_mark_on_disk() {
    [ -f "$1/user.reg" ] && [ -r "$1/user.reg" ] || return 2
    local rc=0
    awk '/^\[/ { key = index($0, "[Software\\\\Wine\\\\X11 Driver]") == 1 }
         key && /^"Managed"="/ && !/^"Managed"="[yYtT1]/ { found = 1 }
         END { exit !found }' "$1/user.reg" 2>/dev/null || rc=$?
    [ "$rc" -le 1 ] || return 2
    return "$rc"
}

# The windows of WINEPREFIX left to the window manager again, where they are marked unmanaged
# (an older test.sh marked the editor's prefix so).
managed_windows() {
    unmanaged_mark_on_disk "$WINEPREFIX" || return 0
    wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >/dev/null 2>&1 ||
        echo "could not set the X11 driver of $WINEPREFIX managed" >&2
    # Its registry written out once its server ends (within seconds, unless a program of the
    # prefix runs on), so that the file on disk shows the mark gone.
    timeout 30 wineserver -w >/dev/null 2>&1 || true
}

# The Managed value of the X11 driver of the prefix `$1` as its running Wine server reads it;
# fails, printing nothing, when the registry gives no such value (not set, or no answer).
managed_setting() {
    local answer
    answer=$(WINEPREFIX="$1" wine reg query 'HKCU\Software\Wine\X11 Driver' /v Managed 2>/dev/null) || return 1
    answer=$(tr -d '\r' <<<"$answer" | awk '$1 == "Managed" { print $3; found = 1 } END { exit !found }') || return 1
    echo "$answer"
}

# The tests' prefix `$1` has its windows unmanaged: its running registry answers N.
tests_prefix_check() {
    local setting
    if ! setting=$(managed_setting "$1"); then
        echo "the registry of the tests' prefix $1 gives no Managed value of the X11 driver (not set, or no answer)"
        return 1
    fi
    if [ "$setting" != N ]; then
        echo "the windows of the tests' prefix $1 are not set unmanaged (Managed is $setting)"
        return 1
    fi
}

# The editor's prefix `$1` does not have its windows marked unmanaged, as its registry file on
# disk says (the file managed_windows goes by); fails when the file cannot be read.
editor_prefix_check() {
    local rc=0
    unmanaged_mark_on_disk "$1" || rc=$?
    case $rc in
    0)
        echo "the windows of the editor's prefix $1 are set unmanaged"
        return 1
        ;;
    2)
        echo "the registry file $1/user.reg of the editor's prefix cannot be read"
        return 1
        ;;
    esac
}

# After the tests' prefix set-up: every Wine entry of the win64 tree runs in the tests' prefix,
# that prefix and its focus lanes' copies (the lanes' folder `$1`) have their windows unmanaged,
# and the editor's prefix, when Wine has made it, has them managed.
check_prefixes() {
    local rc=0 named p
    named=$(ctest --test-dir build/win64 --show-only=json-v1 | sed -n 's/.*"WINEPREFIX=\([^"]*\)".*/\1/p' | sort -u)
    if [ -z "$named" ]; then
        echo "no Wine entry of build/win64 names its prefix"
        rc=1
    fi
    while read -r p; do
        if [ -n "$p" ] && [ "$(readlink -f "$p")" != "$(readlink -f "$TEST_PREFIX")" ]; then
            echo "a Wine entry of build/win64 runs in $p, not in the tests' prefix $TEST_PREFIX"
            rc=1
        fi
    done <<<"$named"
    while read -r p; do
        tests_prefix_check "$p" || rc=1
    done < <(echo "$PWD/$TEST_PREFIX"; sed -n 's/^WINEPREFIX=//p' "$1"/*.env)
    if [ -d "$EDITOR_PREFIX" ]; then
        editor_prefix_check "$PWD/$EDITOR_PREFIX" || rc=1
    fi
    [ "$rc" -ne 0 ] || echo "the tests' prefixes leave their windows unmanaged, the editor's does not"
    return "$rc"
}

# Starts the desktop keeper `$1` (tests/DesktopKeeper.cpp) on the Wine server of WINEPREFIX. Wine
# starts the desktop's process (explorer) for the first program that wants the desktop window, and
# that process holds the program's stderr until no program is left on the desktop: a test that
# started it kept ctest waiting until every other test on the server had ended (minutes). The
# keeper has it started here with no output and stays on the desktop until the server is stopped.
hold_desktop() {
    wine "$1" </dev/null >/dev/null 2>&1 || echo "the desktop keeper $1 did not start in $WINEPREFIX" >&2
}

stop_wineserver() {
    wineserver -k >/dev/null 2>&1 || true
}

# Focus lanes for the Wine tests whose programs use what a display and its Wine server share (the
# focus, the foreground, the pointer): each lane is an Xvfb display of its own with a copy of the
# prefix `$2` and a Wine server of its own, so the focus entries of different lanes run side by
# side. Writes to the folder `$3` a file per lane (DISPLAY and WINEPREFIX, for cmake/wine-run.sh)
# and lanes.json, the lanes as ctest's resources, and exports VORODID_FOCUS_LANES. Each lane's
# desktop is held by the keeper program `$4` (see hold_desktop). Run after start_wineserver has
# made the prefix.
FOCUS_LANE_PIDS=""
FOCUS_LANE_PREFIXES=""
start_focus_lanes() {
    local count=$1 prefix="$PWD/$2" dir="$PWD/$3" keeper=$4 i n ids=""
    rm -rf "$dir"
    mkdir -p "$dir"
    for i in $(seq 1 "$count"); do
        local lane_prefix="$prefix-lane$i" display=""
        for n in $(seq 131 200); do
            if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
                Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
                FOCUS_LANE_PIDS="$FOCUS_LANE_PIDS $!"
                display=":$n"
                for _ in $(seq 1 50); do
                    [ -e "/tmp/.X11-unix/X$n" ] && break
                    sleep 0.1
                done
                break
            fi
        done
        if [ -z "$display" ]; then
            echo "no free display number for focus lane $i" >&2
            return 1
        fi
        # A copy of the prepared prefix costs less than a new one.
        [ -d "$lane_prefix" ] || cp -a "$prefix" "$lane_prefix"
        FOCUS_LANE_PREFIXES="$FOCUS_LANE_PREFIXES $lane_prefix"
        (
            export WINEPREFIX="$lane_prefix" DISPLAY="$display"
            wineserver -p >/dev/null 2>&1 || true
            wineboot >/dev/null 2>&1 || true
            unmanaged_windows
            crash_dialog_off
            hold_desktop "$keeper"
        )
        printf 'DISPLAY=%s\nWINEPREFIX=%s\n' "$display" "$lane_prefix" >"$dir/lane$i.env"
        ids="$ids${ids:+,}{\"id\": \"lane$i\", \"slots\": 1}"
    done
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"lanes": [%s]}]}\n' "$ids" >"$dir/lanes.json"
    export VORODID_FOCUS_LANES="$dir"
}

stop_focus_lanes() {
    local p
    for p in $FOCUS_LANE_PREFIXES; do
        WINEPREFIX="$p" wineserver -k >/dev/null 2>&1 || true
    done
    for p in $FOCUS_LANE_PIDS; do
        kill "$p" 2>/dev/null || true
    done
    FOCUS_LANE_PIDS=""
    FOCUS_LANE_PREFIXES=""
    unset VORODID_FOCUS_LANES
}

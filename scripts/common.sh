# Shared by run.sh and test.sh: package installation, timing, display and Wine server.

PACKAGES="cmake ninja-build g++ googletest g++-mingw-w64-x86-64 g++-mingw-w64-i686 mingw-w64-tools \
wine wine64 xvfb xauth x11-utils imagemagick ccache clang libclang-rt-14-dev libeigen3-dev"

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

# One persistent Wine server for the whole run, in the given prefix (created when new).
start_wineserver() {
    export WINEPREFIX="$PWD/$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    if [ ! -d "$WINEPREFIX" ]; then
        echo "creating Wine prefix $WINEPREFIX"
        wineboot -i >/dev/null 2>&1 || true
    fi
    wineserver -p >/dev/null 2>&1 || true
    # Start Wine's own services here, so that no test program starts them: they would
    # inherit its output and keep ctest waiting.
    wineboot >/dev/null 2>&1 || true
}

stop_wineserver() {
    wineserver -k >/dev/null 2>&1 || true
}

#!/usr/bin/env bash
# The pieces of run.sh and test.sh (scripts/common.sh) that touch the checkout and the Wine
# prefixes, without Wine: run.sh's copy of the sample leaves the checkout's files as they are and
# keeps the user's changes; the prefix check fails where the registry it reads does not answer.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../../scripts/common.sh
source "$root/scripts/common.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}
# A check's case: `$1` what, `$2` yes where the check should pass, `$3` its exit code, `$4` what
# it said (nothing where it passes, a line where it fails).
check_verdict() {
    if [ "$2" = yes ]; then
        [ "$3" -eq 0 ] && [ -z "$4" ] || fail "$1: refused ($4)"
    else
        [ "$3" -ne 0 ] && [ -n "$4" ] || fail "$1: passed"
    fi
}

# run.sh's copy: made where none is, left where one is (the user's changes), never written
# through what stands at its name; what stands there and cannot be opened (a link that leads
# nowhere, a folder) is refused with a line on stderr and left as it is. The sample itself
# untouched, the folder ignored by git.
checkout="$work/checkout"
mkdir -p "$checkout/samples"
cp "$root/samples/house.prj" "$checkout/samples/house.prj"
cd "$checkout" || exit 1
# what | what stands in the folder before | the copy's text after ("sample": the sample's,
# "refused": refused, the link or folder left)
while IFS='|' read -r what before after; do
    rm -rf projects "$work/outside"
    case $before in
    none) ;;
    folder) mkdir projects ;;
    changed) mkdir projects && echo "the user's house" >projects/house.prj ;;
    link) mkdir projects && ln -s "$work/outside" projects/house.prj ;;
    link-to-file) mkdir projects && echo "the user's other house" >"$work/outside" && ln -s "$work/outside" projects/house.prj ;;
    folder-at-name) mkdir -p projects/house.prj ;;
    esac
    said="$work/said"
    if [ "$after" = refused ]; then
        if printed=$(sample_project_prepare 2>"$said"); then
            fail "$what: accepted, printed '$printed'"
        fi
        grep -q "projects/house.prj" "$said" || fail "$what: said '$(cat "$said")'"
        case $before in
        link) [ -L projects/house.prj ] && [ ! -e "$work/outside" ] || fail "$what: written through the link" ;;
        folder-at-name) [ -d projects/house.prj ] || fail "$what: the folder is gone" ;;
        esac
    else
        printed=$(sample_project_prepare 2>"$said") || fail "$what: refused ($(cat "$said"))"
        [ "$printed" = projects/house.prj ] || fail "$what: printed '$printed'"
        [ ! -s "$said" ] || fail "$what: said '$(cat "$said")'"
        case $after in
        sample) cmp -s projects/house.prj samples/house.prj || fail "$what: the copy is not the sample" ;;
        *) [ "$(cat projects/house.prj)" = "$after" ] || fail "$what: the copy holds '$(cat projects/house.prj)'" ;;
        esac
    fi
    cmp -s samples/house.prj "$root/samples/house.prj" || fail "$what: the sample changed"
done <<'CASES'
first run|none|sample
a folder without the copy|folder|sample
a copy the user changed|changed|the user's house
a link at the copy's name that leads nowhere|link|refused
a link at the copy's name to a project|link-to-file|the user's other house
a folder at the copy's name|folder-at-name|refused
CASES
# run.sh itself, its build and Wine stood in for: with a link at the copy's name that leads
# nowhere it says why in the terminal and starts no editor; with the copy there it starts the
# editor on it.
stubs="$work/stubs"
mkdir -p "$stubs" scripts build/win64
cp "$root/run.sh" run.sh
cp "$root/scripts/common.sh" scripts/common.sh
: >build/win64/VOZORAR2.exe
for tool in cmake ninja wineserver; do printf '#!/bin/sh\nexit 0\n' >"$stubs/$tool"; done
printf '#!/bin/sh\necho "Z:$2"\n' >"$stubs/winepath"
printf '#!/bin/sh\necho "install ok installed"\n' >"$stubs/dpkg-query"
printf '#!/bin/sh\necho "$@" >"%s/editor-started"\n' "$work" >"$stubs/wine"
chmod +x "$stubs"/*
for case in dangling copy; do
    rm -rf projects "$work/outside" "$work/editor-started"
    mkdir projects
    [ "$case" = dangling ] && ln -s "$work/outside" projects/house.prj
    rc=0
    said=$(PATH="$stubs:$PATH" DISPLAY=:99 ./run.sh 2>&1) || rc=$?
    if [ "$case" = dangling ]; then
        [ "$rc" -ne 0 ] || fail "run.sh, a link that leads nowhere: exit 0"
        [ ! -e "$work/editor-started" ] || fail "run.sh, a link that leads nowhere: the editor started"
        grep -q "projects/house.prj is a link to $work/outside, which does not exist" <<<"$said" ||
            fail "run.sh, a link that leads nowhere: said '$said'"
        [ -L projects/house.prj ] && [ ! -e "$work/outside" ] || fail "run.sh: written through the link"
    else
        [ "$rc" -eq 0 ] && grep -q "projects/house.prj" "$work/editor-started" 2>/dev/null ||
            fail "run.sh with its copy: the editor did not start on it ($said)"
        cmp -s projects/house.prj samples/house.prj || fail "run.sh: the copy is not the sample"
    fi
done
if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
    git -C "$root" check-ignore -q "$PROJECT_FOLDER/house.prj" || fail "git does not ignore $PROJECT_FOLDER/house.prj"
fi
cd "$work" || exit 1

# The editor's prefix, by its registry file on disk: passes only where the file reads and holds
# no mark.
prefix="$work/editor-prefix"
registry_write() {
    printf 'WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n' >"$prefix/user.reg"
    printf '[Software\\\\Wine\\\\Fonts] 1734300000\n"LogPixels"=dword:00000060\n\n' >>"$prefix/user.reg"
    [ -z "$1" ] || printf '[Software\\\\Wine\\\\X11 Driver] 1734300000\n#time=1db4f\n"Managed"="%s"\n\n' "$1" >>"$prefix/user.reg"
}
# what | the registry file (none, folder, unreadable, or the Managed value, "-" for no key) | passes
while IFS='|' read -r what file passes; do
    rm -rf "$prefix"
    mkdir -p "$prefix"
    case $file in
    none) ;;
    folder) mkdir "$prefix/user.reg" ;;
    unreadable)
        [ "$(id -u)" -ne 0 ] || continue  # the superuser reads it all the same
        registry_write "" && chmod 000 "$prefix/user.reg"
        ;;
    -) registry_write "" ;;
    *) registry_write "$file" ;;
    esac
    said=$(editor_prefix_check "$prefix")
    check_verdict "$what" "$passes" $? "$said"
done <<'CASES'
no mark|-|yes
marked unmanaged|N|no
marked unmanaged in lower case|n|no
set managed|Y|yes
set managed as true|true|yes
no registry file|none|no
a folder at the registry file|folder|no
a registry file that cannot be read|unreadable|no
CASES

# The tests' prefixes, by their running registry through `wine reg query` (a stand-in here):
# passes only where it answers N.
mkdir -p "$work/bin"
cat >"$work/bin/wine" <<'WINE'
#!/bin/sh
case $STAND_IN in
answers) printf '\r\nHKEY_CURRENT_USER\\Software\\Wine\\X11 Driver\r\n    Managed    REG_SZ    %s\r\n\r\n' "$VALUE" ;;
silent) ;;
refuses) echo "reg: Unable to find the specified registry key or value" >&2 && exit 1 ;;
other) printf '\r\nHKEY_CURRENT_USER\\Software\\Wine\\X11 Driver\r\n    Decorated    REG_SZ    N\r\n\r\n' ;;
esac
WINE
chmod +x "$work/bin/wine"
# what | how the stand-in answers | the value it gives | passes
while IFS='|' read -r what answer value passes; do
    said=$(PATH="$work/bin:$PATH" STAND_IN=$answer VALUE=$value tests_prefix_check "$work/tests-prefix")
    check_verdict "$what" "$passes" $? "$said"
done <<'CASES'
unmanaged|answers|N|yes
managed|answers|Y|no
a registry that refuses the query|refuses||no
a registry that answers nothing|silent||no
another value only|other||no
CASES

[ "$failed" -eq 0 ] && echo "the scripts' pieces behave"
exit "$failed"

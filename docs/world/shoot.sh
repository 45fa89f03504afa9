#!/bin/sh
# Regenerates the pictures of the world in this folder with the game's own --screenshot, under Xvfb
# when there is no display (`make screenshots` runs it after the screens' pictures):
#   docs/world/shoot.sh [path/to/family-errands]
# Each picture enters a level from the level selection and looks down on an area with `camera-top`.
set -u
game=${1:-build/release/src/app/family-errands}
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The dev build's leak checker would fail a run over the graphics libraries' own allocations.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export ASAN_OPTIONS
# The window system's libraries print their own "error:" lines without a private runtime folder, and
# those lines would read as the game's: give every run one.
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ] || [ ! -O "$XDG_RUNTIME_DIR" ]; then
    XDG_RUNTIME_DIR="$work/runtime"
    export XDG_RUNTIME_DIR
    mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
# No interstitials, so that no ad card covers the world.
quiet_ads="interstitial-1:fill=0;interstitial-2:fill=0;interstitial-3:fill=0;secondary:fill=0"
shoot() { # NAME LEVEL CAMERA-TOP-ARGUMENTS
    printf 'wait 1.1\npress Yes\nwait 3\nsetting-set Level%sLocked int 0\npress Canvas/Play\nwait 1\npress Canvas/Levels/LevelButton%s\nwait 16\npress FinishButton\nwait 1\ncamera-top %s\nframes 3\n' \
        "$2" "$2" "$3" >"$work/$1.txt"
    if [ -n "${DISPLAY:-}" ]; then
        set -- "$1" "$game"
    else
        set -- "$1" xvfb-run -a -s '-screen 0 1280x720x24' "$game"
    fi
    name=$1
    shift
    if "$@" --play "$work/$name.txt" --data-dir "$work/$name" --ads "$quiet_ads" \
        --screenshot "$here/$name.png" >"$work/$name.log" 2>&1 && ! grep -q '^error:' "$work/$name.log"; then
        echo "screenshot world/$name"
    else
        echo "screenshot world/$name FAILED:" >&2
        grep -E '^error:' "$work/$name.log" >&2 || tail -5 "$work/$name.log" >&2
        touch "$work/failed"
    fi
}
shoot world 7 "-300 128 620 all" &
shoot house 1 "0 4 40 all" &
shoot city 3 "0 215 420 all" &
wait
shoot village 8 "-650 0 330 all" &
shoot road 7 "-350 15 190 all" &
shoot square 3 "30 60 70 all" &
wait
[ ! -e "$work/failed" ]

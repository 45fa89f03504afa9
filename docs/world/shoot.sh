#!/bin/sh
# Regenerates the pictures of the world in this folder with the game's own --screenshot, under Xvfb:
#   docs/world/shoot.sh [path/to/family-errands]
# Each picture enters a level through the menus (--dev) and looks down on an area with `camera-top`.
set -e
game=${1:-build/release/src/app/family-errands}
here=$(dirname "$0")
shoot() { # NAME LEVEL CAMERA-TOP-ARGUMENTS
    script=$(mktemp)
    data=$(mktemp -d)
    printf 'wait 1.1\npress Yes\nwait 3\nsetting-set Level%sLocked int 0\npress Canvas/Play\nwait 1\npress Canvas/Levels/LevelButton%s\nwait 16\npress FinishButton\nwait 1\ncamera-top %s\nframes 3\n' \
        "$2" "$2" "$3" >"$script"
    xvfb-run -a -s '-screen 0 1280x720x24' "$game" --dev --play "$script" --data-dir "$data" \
        --screenshot "$here/$1.png" >/dev/null 2>&1
    rm -rf "$script" "$data"
}
shoot world 7 "-300 128 620 all" &
shoot house 1 "0 4 40" &
shoot city 3 "0 215 420" &
wait
shoot village 8 "-650 0 330" &
shoot road 7 "-350 15 190" &
shoot square 3 "30 60 70" &
wait

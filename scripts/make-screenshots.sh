#!/usr/bin/env bash
# Writes the README's screenshots: each script in scripts/screenshots/ played in the window (under Xvfb
# when there is no display) on a fresh data folder, its last frame as docs/screenshots/<script>.png.
#
#   scripts/make-screenshots.sh BINARY
set -euo pipefail
binary=${1:?usage: make-screenshots.sh BINARY}
here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/docs/screenshots"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No interstitials except on the ad's own screenshot, so that no card covers the screen being shown.
quiet_ads="interstitial-1:fill=0;interstitial-2:fill=0;interstitial-3:fill=0;secondary:fill=0"
# The dev build's leak checker would fail a run over the graphics libraries' own allocations.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
# The window system's libraries print their own "error:" lines without a private runtime folder, and
# those lines would read as the game's: give every run one.
if [[ -z ${XDG_RUNTIME_DIR:-} || ! -d $XDG_RUNTIME_DIR || ! -O $XDG_RUNTIME_DIR ]]; then
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
status=0
for script in "$here"/scripts/screenshots/*.txt; do
    name=$(basename "$script" .txt)
    args=(--play "$script" --screenshot "$out/$name.png" --data-dir "$work/$name")
    [[ $name == test-ad ]] || args+=(--ads "$quiet_ads")
    [[ $name == completed ]] && args+=(--dev)
    if [[ -n ${DISPLAY:-} ]]; then
        run=("$binary" "${args[@]}")
    else
        run=(xvfb-run -a -s '-screen 0 1280x720x24' "$binary" "${args[@]}")
    fi
    if "${run[@]}" >"$work/$name.log" 2>&1 && [[ -s $out/$name.png ]] && ! grep -q '^error:' "$work/$name.log"; then
        echo "screenshot $name"
    else
        echo "screenshot $name FAILED:" >&2
        grep -E '^error:|screenshot' "$work/$name.log" >&2 || tail -5 "$work/$name.log" >&2
        status=1
    fi
done
exit $status

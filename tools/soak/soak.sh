#!/usr/bin/env bash
# Random input in every scene, then the way back to the main menu, under whatever sanitizers the program
# was built with. Usage: soak.sh PROGRAM FRAMES_PER_SCENE [SEED]. Fails on a crash, a sanitizer report, a
# driver error, or a game that no longer reaches the main menu.
set -u
program=$1
frames=$2
seed=${3:-20240611}
# Every scene but the one that ends the program.
scenes="Splash MenuLoading MainMenu LevelSelections GameLoading Gameplay levelCompleted levelFailed"

data=$(mktemp -d)
out=$(mktemp)
trap 'rm -rf "$data" "$out"' EXIT
{
    for scene in $scenes; do
        echo "soak $frames $scene"
    done
    echo "load MainMenu"
    echo "frames 3"
    echo "scene"
    echo "quit"
} | ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
    "$program" --headless --play - --seed "$seed" --data-dir "$data" >"$out" 2>&1
status=$?

failed=0
if [ $status -ne 0 ]; then
    echo "soak: the program ended with status $status"
    failed=1
fi
if grep -E "runtime error|AddressSanitizer|LeakSanitizer|^error: " "$out"; then
    echo "soak: a sanitizer report or a driver error"
    failed=1
fi
for scene in $scenes; do
    if ! grep -q "^soak $scene = $frames frames" "$out"; then
        echo "soak: $scene did not finish its $frames frames"
        failed=1
    fi
done
if ! grep -qx "scene = MainMenu" "$out"; then
    echo "soak: the main menu was not reached afterwards"
    failed=1
fi
grep -E "^soak |^scene = " "$out"
if [ $failed -ne 0 ]; then
    tail -n 40 "$out"
    exit 1
fi
echo "soak: $frames frames in each of the scenes, seed $seed: no crash, no report, back at the main menu"

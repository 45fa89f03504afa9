#!/usr/bin/env bash
# The bot over the levels ROUNDS times from a first run, then once more in each of SESSIONS - 1 later
# sessions on the same data folder (what a returning player's folder holds: levels won, the rate prompt
# due, promotion pictures on disk), under whatever sanitizers the program was built with, then the store
# read back in a session of its own. Usage: autoplay.sh PROGRAM ROUNDS [SEED] [SESSIONS] [LEVELS]
# (SESSIONS defaults to 3; LEVELS is the bot's --levels list, every level by default). Fails on a crash, a sanitizer report, an error line, a level not completed, or a store
# whose results differ from the bot's lines (the last session's time left per level, every next level
# open).
set -u
program=$1
rounds=$2
seed=${3:-20240611}
sessions=${4:-3}
list=${5:-1-10}

# "3,5-7" -> "3 5 6 7"
played=""
for part in ${list//,/ }; do
    if [[ $part == *-* ]]; then
        played="$played $(seq "${part%-*}" "${part#*-}" | tr '\n' ' ')"
    else
        played="$played $part"
    fi
done
levels=$(echo $played | wc -w)

data=$(mktemp -d)
out=$(mktemp)
store=$(mktemp)
trap 'rm -rf "$data" "$out" "$store"' EXIT

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

failed=0
total=0
for session in $(seq 1 "$sessions"); do
    these=$rounds
    if [ "$session" -gt 1 ]; then
        these=1
    fi
    total=$((total + these * levels))
    "$program" --headless --autoplay --levels "$list" --rounds "$these" --seed "$seed" --data-dir "$data" >>"$out" 2>&1
    status=$?
    if [ $status -ne 0 ]; then
        echo "autoplay soak: session $session ended with status $status"
        failed=1
    fi
done
if grep -E "runtime error|AddressSanitizer|LeakSanitizer|^error: " "$out"; then
    echo "autoplay soak: a sanitizer report or an error line"
    failed=1
fi
completed=$(grep -cE "^level [0-9]+: completed, " "$out")
if [ "$completed" -ne $total ]; then
    echo "autoplay soak: $completed of $total levels completed"
    grep -E "^level [0-9]+: failed" "$out" | head -n 20
    failed=1
fi
if [ "$(grep -cE "^autoplay: .* seed $seed$" "$out")" -ne "$sessions" ]; then
    echo "autoplay soak: not one summary line per session"
    failed=1
fi

# The store as the next session finds it: each level's last result and lock.
{
    for level in $played; do
        echo "setting Level${level}CompleteTime"
        [ "$level" -lt 10 ] && echo "setting Level$((level + 1))Locked"
    done
    echo "quit"
} | "$program" --headless --play - --data-dir "$data" >"$store" 2>/dev/null
for level in $played; do
    line=$(grep -E "^level $level: " "$out" | tail -n 1)
    # "level 3: completed, 2 stars, 1 m 12 s left, 5,412 frames"
    shown=$(echo "$line" | sed -nE 's/.* ([0-9]+) m ([0-9]+) s left.*/\1 \2/p')
    stored=$(grep -E "^setting Level${level}CompleteTime = " "$store" | sed -nE 's/.* = ([-0-9.e+]+) \(float\)/\1/p')
    if [ -z "$shown" ] || [ -z "$stored" ]; then
        echo "autoplay soak: level $level: no line or no stored result (\"$line\", \"$stored\")"
        failed=1
        continue
    fi
    seconds=$(echo "$shown" | awk '{print $1 * 60 + $2}')
    whole=$(awk -v t="$stored" 'BEGIN { if (t < 0) t = 0; printf "%d", t }')
    if [ "$seconds" != "$whole" ]; then
        echo "autoplay soak: level $level: the bot's line says $seconds s left, the store holds $stored"
        failed=1
    fi
    if [ "$level" -lt 10 ] && ! grep -qx "setting Level$((level + 1))Locked = 0 (int)" "$store"; then
        echo "autoplay soak: level $((level + 1)) is still locked after level $level was completed"
        failed=1
    fi
done

grep -E "^autoplay: " "$out"
if [ $failed -ne 0 ]; then
    grep -E "^level |^error" "$out" | tail -n 30
    tail -n 20 "$out"
    exit 1
fi
echo "autoplay soak: $rounds rounds of $levels levels ($list), then $((sessions - 1)) more sessions on the same folder, seed $seed: every level completed, no report, the store agrees"

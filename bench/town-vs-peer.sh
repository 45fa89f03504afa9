#!/bin/sh
# Usage: bench/town-vs-peer.sh [BENCH_TOWN] [CORE] [ROUNDS] [N...]
# Runs our town workload (bench_town, release build) and the peer's (../shared/bench/peer-godot, which
# needs Debian's godot3-server: apt-get install godot3-server) one after the other on the same core,
# ROUNDS times per N, and prints each pair of lines and the ratio of their ms per frame. Defaults: the
# release build's bench_town, core 2, 1 round, N = 100 500 2000 8000.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
BENCH=${1:-$HERE/../build/release/bench/bench_town}
CORE=${2:-2}
ROUNDS=${3:-1}
[ $# -gt 3 ] && shift 3 || set --
COUNTS=${*:-100 500 2000 8000}
PEER=${PEER:-$HERE/../../shared/bench/peer-godot/run.sh}

ms() { sed -n 's/.*ms_per_frame=\([0-9.]*\).*/\1/p'; }

for n in $COUNTS; do
  round=1
  while [ "$round" -le "$ROUNDS" ]; do
    ours=$(taskset -c "$CORE" "$BENCH" "$n" --benchmark_filter=NONE 2>/dev/null | grep "^town ")
    peer=$(taskset -c "$CORE" "$PEER" "$n" | grep '^godot ')
    echo "$ours"
    echo "$peer"
    a=$(echo "$ours" | ms)
    b=$(echo "$peer" | ms)
    echo "ratio N=$n round=$round peer_over_ours=$(echo "$b / $a" | bc -l | cut -c1-6)"
    round=$((round + 1))
  done
done

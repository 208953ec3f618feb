#!/usr/bin/env bash
# Runs every benchmark of the build and prints one summary line per figure.
#   tools/bench.sh [build-dir] [repetitions]     (default: build, 5)
# Pin it away from other work for steadier figures, e.g. `taskset -c 0-1 tools/bench.sh`.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
reps=${2:-5}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
quiet() { "$@" 2>/dev/null | grep -v '^\[' || true; }

quiet "$build/bench/engine/physics/engine_physics_bench" "$((2 * reps + 1))" | grep '^ragdoll'
quiet "$build/bench/engine/physics/engine_physics_scaling_bench" "$reps" | grep '^scaling'
quiet "$build/bench/game/game_bench" "$reps" | grep '^game'

# Peak memory of a long offscreen run, and the start of the game as a process, launch to exit.
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
/usr/bin/time -o "$data/time" -f '%M' "$build/pellgame" --headless --frames 2000 --screenshot "$data/s.png" \
  --data-dir "$data" >/dev/null 2>&1
echo "pellgame 2000-frame screenshot run   peak RSS $(($(tail -1 "$data/time") / 1024)) MB"
launch=()
for _ in $(seq $((3 * reps))); do
  start=$(date +%s%N)
  "$build/pellgame" --headless --frames 1 --data-dir "$data" >/dev/null 2>&1
  launch+=($(( ($(date +%s%N) - start) / 1000 )))
done
printf '%s\n' "${launch[@]}" | sort -n | awk '{ v[NR] = $1 } END {
  printf "pellgame --headless --frames 1 x %d     launch to exit  min %.1f ms  median %.1f ms\n", NR, v[1] / 1000,
         (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) / 1000 }'

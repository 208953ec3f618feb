#!/usr/bin/env bash
# Writes the game's screenshots at three screen sizes (a phone, a tall phone, landscape), rendered
# offscreen, so a designer sees what a player sees without a device:
#   start     the start screen of level 1
#   flight    level 8, the ragdoll flying from its first cannon
#   capture   level 8, the ragdoll just caught by its first cannon
#   launch    level 8, the moment after a launch, with muzzle flash and smoke
#   win       level 1 won (confetti, in slow motion)
#   lose      level 8 lost by a bot that taps without aiming (the game-over screen)
#   path      level 10, cannons on paths
# Usage: tools/screenshots.sh OUTDIR [BUILD_DIR]   (the game must be built: ./play builds it)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:?usage: tools/screenshots.sh OUTDIR [BUILD_DIR]}"
build="${2:-$root/build}"
game="$build/pellgame"
[ -x "$game" ] || { echo "screenshots: $game is not built (run ./play once, or cmake --build)" >&2; exit 1; }
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# name level frames bot size; bot: 0 nobody taps, 1 the bot plays, 2 the bot taps without aiming
shot() {
  local name=$1 level=$2 frames=$3 bot=$4 size=$5
  local data="$work/$name-$size"
  mkdir -p "$data"
  printf '{"entries": {"CurrentLevel": {"type": "int", "value": %d}}, "format": 1}\n' "$level" >"$data/preferences.json"
  local args=(--data-dir "$data" --size "$size" --frames "$frames" --screenshot "$out/$name-$size.png")
  [ "$bot" != 0 ] && args+=(--autoplay)
  [ "$bot" = 2 ] && args+=(--careless)
  "$game" "${args[@]}" >/dev/null
}

for size in 540x960 1080x2400 960x540; do
  shot start 1 20 0 "$size"
  shot flight 8 215 1 "$size"
  shot capture 8 168 1 "$size"
  shot launch 8 191 1 "$size"
  shot win 1 380 1 "$size"
  shot lose 8 460 2 "$size"
  shot path 10 200 1 "$size"
done
echo "screenshots: wrote $(ls "$out" | wc -l) pictures to $out"

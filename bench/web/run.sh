#!/usr/bin/env bash
# Builds the web site, the frame benchmark for both platforms, and runs bench/web/run.mjs.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
"$root/tools/web/setup.sh"
site=$("$root/tools/web/build.sh")
web_build=$(dirname "$site")
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S "$root" -B "$web_build" -DPELL_BENCHMARKS=ON >/dev/null
cmake --build "$web_build" --target game_frame_bench >&2
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --target game_frame_bench >&2
node "$root/bench/web/run.mjs" "$site" "$web_build/bench-site" "$root/build/bench/web/game_frame_bench"

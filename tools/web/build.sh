#!/usr/bin/env bash
# Builds the web version into build-web/ (the libraries from the cache, built there first when
# missing) and prints the folder that holds the whole static site.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build=${PELL_WEB_BUILD:-$root/build-web}
jobs=${PELL_WEB_JOBS:-$(nproc)}

libs=$(CMAKE_BUILD_PARALLEL_LEVEL=$jobs "$root/tools/web/build-libs.sh")
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}   # emcc's JavaScript tools need Debian's modules
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELL_BENCHMARKS=OFF \
  -DPELL_WEB_LIBS="$libs" >/dev/null
cmake --build "$build" --parallel "$jobs" --target pellgame >&2
echo "$build/site"

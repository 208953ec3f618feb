#!/usr/bin/env bash
# The web stage of ./test: builds the web version (its libraries once per machine, into the
# cache) and runs the browser test on it in headless Chromium. One line a step; the full output
# is in build-web/web.log, the screenshots in build-web/.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build=${PELL_WEB_BUILD:-$root/build-web}
mkdir -p "$build"
log="$build/web.log"
: >"$log"
fail() {
  echo "$1: FAILED" >&2
  grep -n -m 40 -E 'error|FAILED|FAIL|Error' "$log" | cut -c1-300 >&2 || true
  echo "$1: the full output is in $log" >&2
  exit 1
}

start=$SECONDS
"$root/tools/web/setup.sh" >>"$log" 2>&1 || fail "web setup"
site=$(PELL_WEB_BUILD=$build "$root/tools/web/build.sh" 2>>"$log") || fail "web build"
echo "web build: built in $((SECONDS - start)) s ($(grep -c "^web-libs: built " "$log" || true) libraries built into the cache)"
tested=$SECONDS
node "$root/tests/web/browser_test.mjs" "$site" "$build" >>"$log" 2>&1 || fail "web browser test"
echo "web browser test: $(grep -c '^ok ' "$log") checks passed in $((SECONDS - tested)) s; screenshots in $build/"

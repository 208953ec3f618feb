#!/usr/bin/env bash
# The web stage of ./test: builds the web version (the library cache once per machine) and runs
# the browser test on it in headless Chromium. Screenshots land in build-web/.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
start=$SECONDS
"$root/tools/web/setup.sh"
site=$("$root/tools/web/build.sh")
built=$SECONDS
node "$root/tests/web/browser_test.mjs" "$site" "$(dirname "$site")"
echo "web: built in $((built - start)) s, browser test in $((SECONDS - built)) s; screenshots in $(dirname "$site")/"

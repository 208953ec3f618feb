#!/usr/bin/env bash
# Installs what the web build and its browser test need on top of the desktop's packages:
# Debian's Emscripten, Chromium and Node, the header-only libraries the web build reads from
# /usr/include, dpkg-dev for unpacking source packages, and the test's pinned npm packages.
# Does nothing when all are present.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"

extra=(emscripten chromium libfast-float-dev libfmt-dev dpkg-dev)
# This machine's node may come from elsewhere; Debian's is only needed when there is none.
command -v node >/dev/null 2>&1 || extra+=(nodejs)
command -v npm >/dev/null 2>&1 || extra+=(npm)
"$root/tools/setup.sh" "${extra[@]}"

tests="$root/tests/web"
stamp="$tests/node_modules/.package-lock.json"
if [[ ! -f $stamp || $tests/package-lock.json -nt $stamp ]]; then
  echo "setup: installing the browser test's npm packages (npm ci)" >&2
  (cd "$tests" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error >&2)
fi

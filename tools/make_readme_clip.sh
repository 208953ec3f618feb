#!/usr/bin/env bash
# Remakes the README's clip (docs/media/play.gif): the bot plays the first levels headless, from a
# fresh data folder, recorded by the game itself. Run it again whenever the game's look changes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$root/play" --headless --autoplay --frames 840 --data-dir "$data" \
  --record "$root/docs/media/play.gif" --record-size 216x384 --record-fps 10

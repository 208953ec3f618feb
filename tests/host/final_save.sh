#!/usr/bin/env bash
# The game's exit code tells whether the final save stored the run: 0 when it did, 3 (after a line
# saying why) when it failed. A folder in the place of the store's temporary file makes every save
# fail, for root too.
set -uo pipefail
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$game" --headless --frames 2 --data-dir "$dir/ok" >"$dir/out" 2>&1
code=$?
[[ $code -eq 0 ]] || { echo "a run that saved exited $code"; cat "$dir/out"; exit 1; }
[[ -f "$dir/ok/preferences.json" ]] || { echo "a run that saved left no store"; exit 1; }

mkdir -p "$dir/full/preferences.json.saving"
"$game" --headless --frames 2 --data-dir "$dir/full" >"$dir/out" 2>&1
code=$?
[[ $code -eq 3 ]] || { echo "a run whose final save failed exited $code"; cat "$dir/out"; exit 1; }
grep -q "the final save failed" "$dir/out" || { echo "no line says the final save failed"; cat "$dir/out"; exit 1; }
grep -q "cannot save preferences to .*preferences.json.saving" "$dir/out" || { echo "no line says why"; cat "$dir/out"; exit 1; }
echo "exit codes: 0 when saved, 3 when the final save failed"

#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address and undefined sanitizers, in build-fuzz/) and runs
# each on its seed corpus for a bounded time. A crash stops the run with the input that caused it
# in build-fuzz/crashes/<target>/; once fixed, copy that file into fuzz/corpus/<target>/ so every
# later run replays it.
#
#   tools/run_fuzzers.sh                   # every target, 3 seconds each (what ./test runs)
#   tools/run_fuzzers.sh 600               # every target, ten minutes each
#   tools/run_fuzzers.sh 600 preference_file
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-3}
shift || true
source tools/build_steps.sh  # one line a step; JOBS sets the parallel jobs

pell_configure "fuzz build" build-fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPELL_FUZZ=ON -DPELL_BENCHMARKS=OFF
pell_build "fuzz build" build-fuzz pell_fuzzers

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ran=0
for listing in build-fuzz/fuzz_targets/*; do
  name=$(basename "$listing")
  if [[ $# -gt 0 && " $* " != *" $name "* ]]; then continue; fi
  { read -r executable; read -r corpus; } <"$listing"
  # New inputs the run finds go to the build folder; the repository keeps only the seeds.
  found="build-fuzz/found/$name"
  crashes="build-fuzz/crashes/$name"
  mkdir -p "$found" "$crashes"
  if ! "$executable" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$crashes/" "$found" "$corpus" >"build-fuzz/$name.log" 2>&1; then
    tail -n 40 "build-fuzz/$name.log"
    echo "fuzz: $name failed; the input is in $crashes/ and the whole log in build-fuzz/$name.log" >&2
    exit 1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/$name.log" | grep -o '[0-9]*$' || echo "?")
  echo "fuzz: $name: $runs inputs in ${seconds}s, no failure"
  ran=$((ran + 1))
done
[[ $ran -gt 0 ]] || { echo "fuzz: no target matched" >&2; exit 1; }

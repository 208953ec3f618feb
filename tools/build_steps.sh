# Quiet build steps for ./play and ./test (sourced, not run): each step prints one line with its
# progress and result, plus the compiler's warnings; the full output goes to a log file in the
# build folder, whose path is printed when a step fails.
#   pell_configure LABEL DIR [cmake arguments...]
#   pell_build LABEL DIR [targets...]
#   pell_ctest LABEL DIR [ctest arguments...]
# JOBS sets the number of parallel jobs (default: the number of processors).

PELL_JOBS=${JOBS:-$(nproc)}
PELL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Prints LABEL: MESSAGE, replacing the line in place on a terminal.
pell_status() {
  if [[ -t 1 ]]; then printf '\r\033[K%s' "$*"; else :; fi
}

pell_done() {
  if [[ -t 1 ]]; then printf '\r\033[K%s\n' "$*"; else printf '%s\n' "$*"; fi
}

pell_fail() {
  local label=$1 log=$2
  pell_done "$label: FAILED"
  # The first errors, then where the rest is.
  grep -n -m 40 -E 'error|FAILED|Error|undefined reference' "$log" | cut -c1-300 >&2 || true
  echo "$label: the full output is in $log" >&2
  return 1
}

pell_configure() {
  local label=$1 dir=$2; shift 2
  mkdir -p "$dir"
  local log="$dir/configure.log"
  pell_status "$label: configuring"
  if ! cmake -S "$PELL_ROOT" -B "$dir" -G Ninja "$@" >"$log" 2>&1; then
    pell_fail "$label" "$log"
    return 1
  fi
  grep -E '^CMake Warning' -A3 "$log" >&2 || true
}

pell_build() {
  local label=$1 dir=$2; shift 2
  local log="$dir/build.log" start=$SECONDS targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  pell_status "$label: building"
  # Ninja's "[done/total]" prefix gives the progress; compiler warnings are passed through once each.
  set +e
  NINJA_STATUS='[%f/%t] ' cmake --build "$dir" --parallel "$PELL_JOBS" "${targets[@]}" 2>&1 |
    tee "$log" | awk -v label="$label" -v tty="$([[ -t 1 ]] && echo 1 || echo 0)" '
      /^\[[0-9]+\/[0-9]+\] / {
        split(substr($1, 2, length($1) - 2), n, "/")
        if (tty == 1 && n[2] > 0) printf "\r\033[K%s: building %d%% (%d/%d)", label, 100 * n[1] / n[2], n[1], n[2]
        steps = n[2]
        next
      }
      /warning:/ && !seen[$0]++ { warnings++; if (tty == 1) printf "\r\033[K"; print > "/dev/stderr" }
      END { printf "%d %d\n", steps, warnings > "/dev/fd/3" }
    ' 3>"$dir/.build_summary"
  local status=${PIPESTATUS[0]}
  set -e
  local steps warnings
  read -r steps warnings <"$dir/.build_summary" || true
  rm -f "$dir/.build_summary"
  if [[ $status -ne 0 ]]; then
    pell_fail "$label" "$log"
    return 1
  fi
  local note="up to date"
  [[ ${steps:-0} -gt 0 ]] && note="100% ($steps steps)"
  pell_done "$label: built, $note, ${warnings:-0} warnings, $((SECONDS - start)) s"
}

pell_ctest() {
  local label=$1 dir=$2; shift 2
  local log="$dir/test.log" start=$SECONDS
  pell_status "$label: testing"
  set +e
  (cd "$dir" && ctest --output-on-failure --parallel "$PELL_JOBS" "$@") >"$log" 2>&1
  local status=$?
  set -e
  if [[ $status -ne 0 ]]; then
    pell_done "$label: tests FAILED"
    # What failed and why: the assertion lines of the failed tests, then ctest's own summary.
    grep -E -B2 -A6 'Failure$|Failed$|ERROR: AddressSanitizer|runtime error:' "$log" | head -80 >&2 || true
    sed -n '/tests passed/,$p' "$log" >&2
    echo "$label: the full output is in $log" >&2
    return 1
  fi
  pell_done "$label: tested in $((SECONDS - start)) s"
  # ctest's own closing lines, as they stand, for whoever reads the result.
  sed -n '/tests passed/,$p' "$log"
}

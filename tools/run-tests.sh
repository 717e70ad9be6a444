#!/usr/bin/env bash
# Builds and runs every test, one stage per build of CMakePresets.json: the
# normal build (tests and benchmarks), the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, a minute of seeded random
# play of the real game in that build, a short fuzz run of the saved-game
# and high-score readers; then the Windows build (its toolchain built first
# when missing) and its tests under Wine. Every stage runs even when an earlier one failed,
# so one run shows all that is wrong; the script fails at the end if any
# stage did. The counts come from CTest's JUnit report of each stage.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$top/tools/ensure-packages.sh" || exit 1
cd "$top" || exit 1

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
passed=0
failed=0
skipped=0
broken=()

# Counts the test cases of a CTest JUnit report as "passed failed skipped".
# A test that did not run for any reason but a skip of its own (its program
# missing, a failed fixture) counts as failed, as CTest counts it.
count_junit() {
  awk '
    /<testcase / {
      match($0, /status="[a-z]*"/)
      status = substr($0, RSTART + 8, RLENGTH - 9)
      if (status == "run") passed++
      else if (status == "fail") failed++
      else if (status == "disabled") skipped++
      else waiting = 1
      next
    }
    waiting && /<skipped / { if ($0 ~ /message="SKIP_/) skipped++; else failed++; waiting = 0 }
    waiting && /<\/testcase>/ { failed++; waiting = 0 }
    END { print passed + 0, failed + 0, skipped + 0 }' "$1"
}

# Configures and builds one preset, runs the tests of a test preset on it
# (the same name unless given), and adds their counts.
run_preset() {
  local preset=$1 tests=${2:-$1}
  local junit=$results/$tests.xml log=$results/$1-configure.log
  if ! cmake --preset "$preset" >"$log" 2>&1; then
    cat "$log"
    broken+=("the configure step of preset $preset")
    return
  fi
  if ! cmake --build --preset "$preset" -j"$jobs"; then
    broken+=("the build of preset $preset")
    return
  fi
  rm -f "$junit"
  ctest --preset "$tests" -j"$jobs" --output-junit "$junit"
  add_counts "$junit" $? "preset $tests"
}

# Adds the counts of a JUnit report that ctest ended with `status`.
add_counts() {
  local junit=$1 status=$2 what=$3 counts p f s
  if [[ ! -s "$junit" ]]; then
    broken+=("ctest of $what wrote no report (exit status $status)")
    return
  fi
  counts=$(count_junit "$junit")
  read -r p f s <<<"$counts"
  passed=$((passed + p))
  failed=$((failed + f))
  skipped=$((skipped + s))
  ((f == 0)) || broken+=("$f test(s) of $what")
  ((p + f > 0)) || broken+=("$what ran no test")
  ((status == 0 || f > 0)) || broken+=("ctest of $what (exit status $status)")
}

# The stages, in order; a new stage is one more function and its name below.
stage_default() {
  echo "== Build and test"
  run_preset default
}
stage_sanitize() {
  echo "== Build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
  run_preset sanitize
}
stage_soak() {
  echo "== A minute of seeded random play under the sanitizers"
  run_preset sanitize soak
}
stage_fuzz() {
  echo "== Fuzzing the saved-game and high-score readers"
  run_preset fuzz
}
stage_windows() {
  echo "== The Windows build, its package and its tests under Wine"
  local junit=$results/windows.xml
  # package.sh builds the preset windows first; the package tests check what
  # it makes.
  if ! JOBS=$jobs bash "$top/tools/windows/package.sh"; then
    broken+=("the Windows build or its packages")
    return
  fi
  rm -f "$junit"
  ctest --preset windows -j"$jobs" --output-junit "$junit"
  add_counts "$junit" $? "the Windows build"
}
stages=(stage_default stage_sanitize stage_soak stage_fuzz stage_windows)

for stage in "${stages[@]}"; do
  "$stage"
done

((skipped == 0)) || echo "($skipped test(s) skipped)"
if ((${#broken[@]})); then
  printf 'FAILED: %s\n' "${broken[@]}"
  ((failed > 0)) || failed=1
fi
echo "tests: $passed passed, $failed failed"
((${#broken[@]} == 0))

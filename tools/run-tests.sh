#!/usr/bin/env bash
# Builds and runs every test: the normal build, then the whole suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer, then a short fuzz run.
# Every stage runs even when an earlier one failed, so one run shows all
# that is wrong; the script fails at the end if any stage did.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$top/tools/ensure-packages.sh" || exit 1

passed=0
failed=0
broken=()
# Runs one build's suite and adds its counts to the closing line.
run_ctest() {
  local dir=$1 log total failures
  log=$(mktemp)
  # The soak has its own stage below.
  (cd "$dir" && ctest --output-on-failure -j"$jobs" -LE soak) 2>&1 | tee "$log"
  total=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$log" | tail -n1)
  failures=$(sed -n 's/.*, \([0-9]*\) tests failed out of [0-9]*$/\1/p' "$log" | tail -n1)
  rm -f "$log"
  if [[ -z "$total" ]]; then
    broken+=("ctest in $dir")
    return
  fi
  passed=$((passed + total - failures))
  failed=$((failed + failures))
  ((failures == 0)) || broken+=("$failures test(s) in $dir")
}

# Configures and builds one tree, then runs its suite.
build_and_test() {
  local dir=$1
  shift
  if cmake -S "$top" -B "$dir" "$@" >/dev/null && cmake --build "$dir" -j"$jobs"; then
    run_ctest "$dir"
  else
    broken+=("the build in $dir")
  fi
}

echo "== Build and test"
build_and_test "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo

echo "== Build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
build_and_test "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DVELTRIX_SANITIZE=ON

# A minute of seeded random play in the sanitizer build, counted as one test.
run_soak() {
  local program="$top/build-sanitize/veltrix"
  echo "== Soak: random play under the sanitizers"
  if [[ ! -x "$program" ]]; then
    echo "no sanitizer build at $program: soak skipped"
    failed=$((failed + 1))
    broken+=("the soak (no sanitizer build)")
  elif bash "$top/tests/soak/soak.sh" "$program" 60 20261212; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    broken+=("the soak (seed 20261212)")
  fi
}
run_soak

if [[ -f "$top/tools/fuzz-reader.sh" ]]; then
  echo "== Fuzzing the saved-game reader"
  if bash "$top/tools/fuzz-reader.sh" 30; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    broken+=("the fuzz run")
  fi
fi

if ((${#broken[@]})); then
  printf 'FAILED: %s\n' "${broken[@]}"
  ((failed > 0)) || failed=1
fi
echo "tests: $passed passed, $failed failed"
((${#broken[@]} == 0))

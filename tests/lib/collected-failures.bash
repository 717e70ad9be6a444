# For the tests that check everything before they end: fail notes a
# failure and goes on, report_failures ends the test when there were any.

failures=()
fail() { failures+=("$*"); }

# Prints every failure, and SUMMARY after them when given, and exits 1;
# returns when there were none.
report_failures() {
  ((${#failures[@]})) || return 0
  printf 'FAIL: %s\n' "${failures[@]}" >&2
  [[ -z ${1:-} ]] || echo "$1" >&2
  exit 1
}

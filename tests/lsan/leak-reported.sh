#!/usr/bin/env bash
# The leak suppressions must still report a leaked sound effect.
# Usage: leak-reported.sh LEAKING_PROGRAM SUPPRESSIONS
set -uo pipefail
program=$1 suppressions=$2
output=$(ASAN_OPTIONS="detect_leaks=1:exitcode=23" \
  LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0:fast_unwind_on_malloc=0" \
  "$program" 2>&1)
status=$?
echo "$output"
[[ $status -eq 23 ]] || { echo "FAIL: the leak was not reported (exit status $status)" >&2; exit 1; }
# SDL's own frames carry no names; the allocation inside it, reached from
# the line that reads the effect, is what must show.
grep -q 'libSDL2-2.0.so' <<<"$output" && grep -q 'LeakedChunk.cpp' <<<"$output" \
  || { echo "FAIL: the report does not show the effect's allocation" >&2; exit 1; }
echo "the leaked sound effect was reported"

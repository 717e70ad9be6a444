#!/usr/bin/env bash
# The committed effects are exactly what the sound generator makes now, so a
# change to the generator cannot ship without its regenerated files.
set -euo pipefail
generator=$1 committed=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$generator" "$out"
status=0
for effect in begin eat level over; do
  cmp -s "$out/$effect.wav" "$committed/$effect.wav" || { echo "FAIL: $effect.wav differs from the generator's output" >&2; status=1; }
done
exit $status

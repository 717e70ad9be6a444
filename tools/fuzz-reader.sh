#!/usr/bin/env bash
# Fuzzes the saved-game reader and the high-score reader for SECONDS each
# (default 30): the preset `fuzz` builds them with clang into build-fuzz/ and
# runs their tests. New inputs go to
# build-fuzz/tests/fuzz/corpus, anything found to build-fuzz/tests/fuzz/findings.
# Usage: bash tools/fuzz-reader.sh [SECONDS]
set -euo pipefail
seconds="${1:-30}"
cd "$(dirname "$0")/.."
cmake --preset fuzz -DVELTRIX_FUZZ_SECONDS="$seconds" >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
ctest --preset fuzz

#!/usr/bin/env bash
# Builds the game (installing what is missing) and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/ensure-packages.sh"
# The same build folder and settings as tools/run-tests.sh.
cd "$top"
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target veltrix veltrix_runtime_files
# Sound effects are looked up relative to the current directory.
cd "$top/build"
exec ./veltrix

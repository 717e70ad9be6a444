#!/usr/bin/env bash
# Builds the game and its tests for 64-bit Windows into build-windows/ (the
# preset windows of CMakePresets.json), on the Qt and SDL of
# tools/windows/toolchain.sh (built first when missing). Tests run under Wine
# through tools/windows/wine-run.sh: ctest --preset windows
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
# Two builds of build-windows/ at once wait for each other; package.sh takes
# the lock first and its build inherits it.
if [[ -z ${VELTRIX_BUILD_WINDOWS_LOCKED:-} ]]; then
  mkdir -p "$top/build-windows"
  exec 7>"$top/build-windows/.build.lock"
  flock 7
  export VELTRIX_BUILD_WINDOWS_LOCKED=1
fi
# The preset takes the toolchain from here: its folder's name changes with
# what it is built from.
VELTRIX_WINDOWS_PREFIX=$(bash "$here/toolchain.sh")
export VELTRIX_WINDOWS_PREFIX
cd "$top"
cmake --preset windows >/dev/null
cmake --build --preset windows -j"${JOBS:-$(nproc)}"

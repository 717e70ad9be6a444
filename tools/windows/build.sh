#!/usr/bin/env bash
# Builds the game and its tests for 64-bit Windows into build-windows/, on the
# Qt and SDL of tools/windows/toolchain.sh (built first when missing). Tests
# run under Wine through tools/windows/wine-run.sh: ctest --test-dir build-windows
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
prefix=$(bash "$here/toolchain.sh")
cmake -S "$top" -B "$top/build-windows" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
  -DVELTRIX_WINDOWS_PREFIX="$prefix" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$here/wine-run.sh;--path;$prefix/bin" >/dev/null
cmake --build "$top/build-windows" -j"${JOBS:-$(nproc)}"

#!/usr/bin/env bash
# Builds the Windows program (tools/windows/build.sh) and packs it with CPack
# into build-windows/package/ twice: Veltrix-VERSION-windows-x64.zip, unzipped
# anywhere and run from there, and Veltrix-VERSION-setup-x64.exe, the
# installer (packaging/windows/veltrix.nsi). What goes into them is the
# install rules' of packaging/windows/CMakeLists.txt.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
# The build and the packages made from it, one run at a time.
mkdir -p "$top/build-windows"
exec 7>"$top/build-windows/.build.lock"
flock 7
export VELTRIX_BUILD_WINDOWS_LOCKED=1
bash "$here/build.sh"
cd "$top"
cpack --preset windows

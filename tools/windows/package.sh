#!/usr/bin/env bash
# Builds the Windows program (tools/windows/build.sh) and packs it into
# build-windows/package/ twice: Veltrix-VERSION-windows-x64.zip, unzipped
# anywhere and run from there, and Veltrix-VERSION-setup-x64.exe, the
# installer (packaging/windows/veltrix.nsi).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$top/build-windows
# The build and the packages made from it, one run at a time.
mkdir -p "$build"
exec 7>"$build/.build.lock"
flock 7
export VELTRIX_BUILD_WINDOWS_LOCKED=1
bash "$here/build.sh"

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version=$(cache_value CMAKE_PROJECT_VERSION)
prefix=$(cache_value VELTRIX_WINDOWS_PREFIX)
home_page=$(cache_value VELTRIX_HOME_PAGE)
if [[ -z $version || ! -d $prefix/bin ]]; then
  echo "package.sh: $build/CMakeCache.txt names no project version or toolchain prefix" >&2
  exit 1
fi
out=$build/package
staging=$build/package-staging
mkdir -p "$out"

# The zip: one folder, Veltrix, with the program, its DLLs, plug-ins,
# sounds, Qt's translations and the empty saves folder.
bash "$here/stage.sh" "$build/veltrix.exe" "$prefix" "$staging/Veltrix"
zip_file=$out/Veltrix-$version-windows-x64.zip
rm -f "$zip_file"
(cd "$staging" && zip -q -r -X "$zip_file" Veltrix)
echo "$zip_file"

# The installer installs the same files but the saves folder: in Program
# Files it could not be written, and the game then saves under %APPDATA%.
# It lists every file it installs, so that the uninstaller removes exactly
# those and leaves whatever the player put there.
lists=$staging/nsis
mkdir -p "$lists"
bash "$here/nsis-lists.sh" "$staging/Veltrix" "$lists/install.nsh" "$lists/uninstall.nsh"
setup_file=$out/Veltrix-$version-setup-x64.exe
rm -f "$setup_file"
makensis -V2 -INPUTCHARSET UTF8 \
  -DVERSION="$version" -DHOME_PAGE="$home_page" \
  -DICON="$build/packaging/windows/veltrix.ico" \
  -DINSTALL_LIST="$lists/install.nsh" -DUNINSTALL_LIST="$lists/uninstall.nsh" \
  -DOUTFILE="$setup_file" \
  "$top/packaging/windows/veltrix.nsi"
echo "$setup_file"

#!/usr/bin/env bash
# Builds Qt, SDL2 and GoogleTest for 64-bit Windows with MinGW-w64, from
# Debian's own source packages of the versions the Linux build uses, into a
# cache outside the repository, and prints the prefix they went into.
#
# The cache is keyed by the versions of everything that goes in (the source
# packages, the compiler, the host Qt tools, this script and the CMake
# toolchain file), so a second run with the same inputs returns at once.
# VELTRIX_WINDOWS_CACHE moves the cache (default ~/.cache/veltrix-windows).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
bash "$top/tools/ensure-packages.sh" "$top/tools/packages.txt" >&2
bash "$top/tools/ensure-packages.sh" "$here/packages.txt" >&2

source_version() { dpkg-query -W -f='${source:Version}' "$1"; }
qt_version=$(source_version qt6-base-dev)
sdl_version=$(source_version libsdl2-dev)
gtest_version=$(source_version libgtest-dev)

# Files copied into the prefix as they are. A missing one stops here with its
# name: the compiler answers a bare name for a file it cannot find.
runtime_dlls=()
for dll in libstdc++-6.dll libgcc_s_seh-1.dll; do
  runtime_dlls+=("$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")")
done
runtime_dlls+=(/usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll)
qt_translations=(/usr/share/qt6/translations/qtbase_*.qm)
for file in "${runtime_dlls[@]}" "${qt_translations[@]}"; do
  if [[ $file != /* || ! -f $file ]]; then
    echo "toolchain.sh: $file, which goes into the Windows prefix, is missing" >&2
    exit 1
  fi
done
# Every package whose files end up in the prefix: the compilers and headers,
# the host tools, and the owners of the files copied in.
mapfile -t copied_from < <(
  for file in "${runtime_dlls[@]}" "${qt_translations[@]}"; do
    dpkg -S "$(readlink -f "$file")" | cut -d: -f1
  done | sort -u
)
inputs=$(
  echo "qt6-base $qt_version"
  echo "libsdl2 $sdl_version"
  echo "googletest $gtest_version"
  dpkg-query -W -f='${Package} ${Version}\n' g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
    binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev qt6-base-dev-tools cmake ninja-build \
    "${copied_from[@]}" | sort -u
  cat "$here/toolchain.sh" "$here/mingw-w64.cmake"
)
key=$(sha256sum <<<"$inputs" | cut -c1-16)
cache=${VELTRIX_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/veltrix-windows}
home=$cache/$key
prefix=$home/prefix
mkdir -p "$cache"

# One build at a time; another run waits for it and then reuses it.
exec 8>"$cache/lock"
flock 8

# Keeps this prefix and the one used last before it (another branch's, say),
# and removes older ones; the shared Wine prefix and the locks stay.
prune_old_prefixes() {
  local others=() folder
  for folder in "$cache"/*/; do
    folder=${folder%/}
    [[ $(basename "$folder") =~ ^[0-9a-f]{16}$ && $folder != "$home" ]] && others+=("$folder")
  done
  ((${#others[@]} > 1)) || return 0
  mapfile -t others < <(ls -d -t "${others[@]}")
  for folder in "${others[@]:1}"; do
    rm -rf "$folder"
  done
}

if [[ -f $home/complete ]]; then
  touch "$home"
  prune_old_prefixes
  echo "$prefix"
  exit 0
fi

started=$SECONDS
rm -rf "$home"
mkdir -p "$home"/{apt,src,build}
cp "$here/mingw-w64.cmake" "$home/mingw-w64.cmake"
log=$home/build.log
echo "Building Qt $qt_version, SDL2 $sdl_version and GoogleTest $gtest_version for Windows into $home" >&2
echo "(the first build takes a while; its log is $log)" >&2
trap 'echo "The Windows toolchain build failed; the end of $log:" >&2; tail -40 "$log" >&2' ERR

# The sources, through a private apt configuration: the deb-src twin of the
# machine's own Debian archive entries. The system's apt settings stay as
# they are.
apt_dir=$home/apt
mkdir -p "$apt_dir"/{lists/partial,cache/archives/partial,parts}
: >"$apt_dir/sources.list"
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [[ -f $list ]] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]\+\(.*debian.*\)$/deb-src \1/p' "$list" >>"$apt_dir/sources.list"
done
for sources in /etc/apt/sources.list.d/*.sources; do
  [[ -f $sources ]] || continue
  # deb822 stanzas that point at a Debian archive, with Types: deb-src.
  awk -v RS= -v ORS='\n\n' '/URIs:[^\n]*debian/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
    "$sources" >"$apt_dir/parts/$(basename "$sources")"
done
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=root"
)
apt-get "${apt_options[@]}" -q update >>"$log" 2>&1
(cd "$home/src" && apt-get "${apt_options[@]}" -q source \
  "qt6-base=$qt_version" "libsdl2=$sdl_version" "googletest=$gtest_version") >>"$log" 2>&1
qt_source=$(find "$home/src" -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
sdl_source=$(find "$home/src" -maxdepth 1 -type d -name 'libsdl2-*' | head -1)
gtest_source=$(find "$home/src" -maxdepth 1 -type d -name 'googletest-*' | head -1)
echo "sources: $((SECONDS - started)) s" >&2

toolchain=$home/mingw-w64.cmake
cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix")

# SDL2 as a DLL, the game's sound and gamepads; no test programs.
step=$SECONDS
cmake -S "$sdl_source" -B "$home/build/sdl" "${cross[@]}" \
  -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON >>"$log" 2>&1
cmake --build "$home/build/sdl" >>"$log" 2>&1
cmake --install "$home/build/sdl" >>"$log" 2>&1
echo "SDL2: $((SECONDS - step)) s" >&2

# GoogleTest for the tests that run under Wine.
step=$SECONDS
cmake -S "$gtest_source" -B "$home/build/gtest" "${cross[@]}" -Dgtest_disable_pthreads=OFF >>"$log" 2>&1
cmake --build "$home/build/gtest" >>"$log" 2>&1
cmake --install "$home/build/gtest" >>"$log" 2>&1
echo "GoogleTest: $((SECONDS - step)) s" >&2

# Qt as shared DLLs (LGPL: a player may replace them), only what the game
# and its tests use, with the host tools of Debian's own Qt.
step=$SECONDS
mkdir -p "$home/build/qt"
(cd "$home/build/qt" && "$qt_source/configure" \
  -prefix "$prefix" -release -shared -qt-host-path /usr \
  -nomake examples -nomake tests \
  -no-opengl -no-dbus -no-icu -no-zstd \
  -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent \
  -no-feature-printsupport -no-feature-vulkan \
  -no-feature-direct2d -no-feature-directwrite3 -no-feature-tabletevent \
  -no-feature-androiddeployqt -no-feature-qmake \
  -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-harfbuzz -qt-freetype \
  -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake) >>"$log" 2>&1
cmake --build "$home/build/qt" >>"$log" 2>&1
cmake --install "$home/build/qt" >>"$log" 2>&1
echo "Qt: $((SECONDS - step)) s" >&2

# Qt's own translations, the same files Debian ships for Linux.
mkdir -p "$prefix/translations"
cp "${qt_translations[@]}" "$prefix/translations/"

# The MinGW runtime DLLs the programs load, beside Qt's.
cp "${runtime_dlls[@]}" "$prefix/bin/"

rm -rf "$home/build" "$home/src" "$home/apt"
echo "$inputs" >"$home/inputs"
echo "$((SECONDS - started))" >"$home/complete"
touch "$home"
prune_old_prefixes
echo "Windows toolchain built in $((SECONDS - started)) s" >&2
echo "$prefix"

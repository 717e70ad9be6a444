#!/usr/bin/env bash
# `cmake --install` into an arbitrary prefix lays the game out as Debian lays
# out games, and the start command reaches the program and the sounds from
# there: nothing refers back to the build or source tree.
#   relocatable.sh <build folder> <source folder>
set -euo pipefail
build=$1 source=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/some/where
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log" >&2; fail "install failed"; }

id=org.veltrix_game.Veltrix
for file in games/veltrix libexec/veltrix/veltrix share/games/veltrix/sounds/{begin,eat,level,over}.wav \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/man/man6/veltrix.6.gz \
  share/doc/veltrix/copyright share/doc/veltrix/changelog.gz; do
  [[ -f "$prefix/$file" ]] || fail "missing $file; installed: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
done
for size in 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
  [[ "$(identify -format '%wx%h' "$icon")" == "${size}x$size" ]] || fail "icon $icon is not $size px"
done
[[ -x "$prefix/games/veltrix" && -x "$prefix/libexec/veltrix/veltrix" ]] || fail "not executable"
[[ ! -e "$prefix/libexec/veltrix/saves" ]] || fail "a saves folder was installed beside the program"
if grep -rlF -e "$build" -e "$source" "$prefix" --exclude='*.png' --exclude='*.wav' --exclude-dir=libexec; then
  fail "installed files name the build or source folder"
fi

# The start command runs the program from the data folder and says where
# the player started it, for a relative path on its command line: a
# stand-in program beside it reports both.
moved=$work/moved
mv "$prefix" "$moved"
printf '#!/bin/sh\npwd\nprintf "%%s\\n" "$VELTRIX_START_FOLDER"\n' >"$moved/libexec/veltrix/veltrix"
mkdir -p "$work/a folder"
{ read -r started_in; read -r started_from; } < <(cd "$work/a folder" && "$moved/games/veltrix")
[[ "$started_in" == "$moved/share/games/veltrix" ]] || fail "started in '$started_in'"
[[ "$started_from" == "$work/a folder" ]] || fail "the program was told it was started from '$started_from'"
[[ -f "$started_in/sounds/begin.wav" ]] || fail "no sounds folder where the game starts"
echo "relocatable install passes"

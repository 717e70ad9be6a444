#!/usr/bin/env bash
# `cmake --install build --prefix ~/.local`, as the README shows: the games
# folder there is on no user's PATH, yet the installed menu entry starts the
# installed game. Its Exec line is read as a desktop would read it and run
# with the PATH a desktop session has, alone and with a saved game. The home
# folder has a space in its name, as some do.
#   user_menu_entry.sh <build folder>
set -euo pipefail
source "$(dirname "$0")/desktop.bash"
build=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(readlink -f "$(mktemp -d)")
trap 'rm -rf "$work"' EXIT
home="$work/Jane Doe"
mkdir -p "$home"
session_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games

HOME=$home cmake --install "$build" --prefix "$home/.local" >"$work/install.log" 2>&1 \
  || { cat "$work/install.log" >&2; fail "install failed"; }
prefix=$home/.local
desktop=$prefix/share/applications/org.veltrix_game.Veltrix.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the installed entry"

exec_line=$(grep -m1 '^Exec=' "$desktop") || fail "the installed entry has no Exec"
listed=$(exec_words "${exec_line#Exec=}") || exit 1
mapfile -t words <<<"$listed"
((${#words[@]} > 0)) && [[ -n ${words[0]} ]] || fail "empty $exec_line"
command=${words[0]}
if [[ $command != */* ]]; then
  command=$(PATH=$session_path command -v "$command") || fail "'${words[0]}' ($exec_line) is not on a desktop's PATH"
fi
[[ "$(readlink -f "$command")" == "$prefix/games/veltrix" ]] \
  || fail "$exec_line names '$command', not the installed start command $prefix/games/veltrix"

# Run as the menu would, and as a file manager opening a saved game would; a
# stand-in program reports where it started and each argument it got.
printf '#!/bin/sh\npwd -P\nfor word in "$@"; do echo "[$word]"; done\n' >"$prefix/libexec/veltrix/veltrix"
saved="$home/Saved games/第 2 关.savl"
for file in "" "$saved"; do
  listed=$(exec_words "${exec_line#Exec=}" "$file") || exit 1
  mapfile -t words <<<"$listed"
  started=$(cd / && env -i HOME="$home" PATH="$session_path" "$command" "${words[@]:1}") \
    || fail "the menu entry's command failed"
  expected=$prefix/share/games/veltrix
  [[ -z $file ]] || expected+=$'\n'"[$file]"
  [[ "$started" == "$expected" ]] || fail "opening '$file', the game started as '$started', not '$expected'"
done
echo "the menu entry of a user install starts the game, with or without a file"

#!/usr/bin/env bash
# `cmake --install build --prefix ~/.local`, as the README shows: the games
# folder there is on no user's PATH, yet the installed menu entry starts the
# installed game. Its Exec line is read as a desktop would read it and run
# with the PATH a desktop session has. The home folder has a space in its
# name, as some do.
#   user_menu_entry.sh <build folder>
set -euo pipefail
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

# The words of an Exec value, one a line, unescaped and unquoted as the
# Desktop Entry Specification says.
exec_words() {
  local value=$1 unescaped='' word='' quoted=0 i c
  for ((i = 0; i < ${#value}; i++)); do
    c=${value:i:1}
    if [[ $c == '\' ]]; then
      ((i++)) || true
      case ${value:i:1} in s) c=' ' ;; n) c=$'\n' ;; t) c=$'\t' ;; r) c=$'\r' ;; *) c=${value:i:1} ;; esac
    fi
    unescaped+=$c
  done
  for ((i = 0; i < ${#unescaped}; i++)); do
    c=${unescaped:i:1}
    if ((quoted)); then
      if [[ $c == '\' ]]; then ((i++)) || true; word+=${unescaped:i:1}
      elif [[ $c == '"' ]]; then quoted=0
      else word+=$c; fi
    elif [[ $c == '"' ]]; then quoted=1
    elif [[ $c == ' ' ]]; then [[ -n $word ]] && printf '%s\n' "$word"; word=''
    elif [[ $c == '%' ]]; then
      ((i++)) || true
      [[ ${unescaped:i:1} == '%' ]] || fail "unexpected field code in Exec: $value"
      word+=%
    else word+=$c; fi
  done
  ((quoted)) && fail "unclosed quote in Exec: $value"
  [[ -n $word ]] && printf '%s\n' "$word"
  return 0
}

exec_line=$(grep -m1 '^Exec=' "$desktop") || fail "the installed entry has no Exec"
mapfile -t words < <(exec_words "${exec_line#Exec=}")
((${#words[@]} > 0)) || fail "empty $exec_line"
command=${words[0]}
if [[ $command != */* ]]; then
  command=$(PATH=$session_path command -v "$command") || fail "'${words[0]}' ($exec_line) is not on a desktop's PATH"
fi
[[ "$(readlink -f "$command")" == "$prefix/games/veltrix" ]] \
  || fail "$exec_line names '$command', not the installed start command $prefix/games/veltrix"

# Run as the menu would; a stand-in program reports where it started.
printf '#!/bin/sh\npwd -P\n' >"$prefix/libexec/veltrix/veltrix"
started_in=$(cd / && env -i HOME="$home" PATH="$session_path" "$command" "${words[@]:1}") \
  || fail "the menu entry's command failed"
[[ "$started_in" == "$prefix/share/games/veltrix" ]] || fail "the game started in '$started_in'"
echo "the menu entry of a user install starts the game"

#!/usr/bin/env bash
# Saved games and the installer, under Wine in a Wine prefix and an X server
# of the test's own, the game in Chinese:
#
#   installer_saved_games.sh PACKAGE_FOLDER VERSION
#
# A silent install, for the player alone and for every user, registers .savl
# files as Veltrix saved games: their type, their icon (the program's second),
# their open command, the game under "Open with", and the game as their
# default where no other program is. A saved game opened as Explorer opens it
# starts the game with it loaded and its sounds found: for every user through
# the shell; for the player alone by the registered command itself, since
# Wine's shell reads no classes under HKCU. The silent uninstall removes all
# of it, and another program's default for .savl, set before the install or
# after it, stays through both.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# The window steps; their fail gives way to the collecting one of installer-wine.sh.
source "$here/../lib/window-test.bash"
source "$here/installer-wine.sh"
WORK=$scratch GAME_PID=""
stop_game() {
  [[ -n $GAME_PID ]] || return 0
  kill "$GAME_PID" 2>/dev/null
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=""
}
trap 'stop_game; cleanup; display_stop' EXIT
display_start "$scratch" || { echo "FAIL: no X server" >&2; exit 1; }

# Every Wine program in the Chinese locale, the game's own language.
locale_settings zh_CN "$scratch"
LOCALE_ENV=("${LOCALE_SETTINGS[@]}" LC_ALL=zh_CN.UTF-8)
in_locale=(env -u LANG -u LANGUAGE -u LC_MESSAGES "${LOCALE_ENV[@]}")
wine_run() { "${in_locale[@]}" WINE_RUN_LIMIT=120 bash "$top/tools/windows/wine-run.sh" "$@"; }

classes='Software\Classes'
progid=Veltrix.SavedGame
other=Other.SavedGame
# The data of value NAME of KEY, or of its default without NAME; fails when
# there is none. Wine's reg prints in the Chinese code page, and a key's
# default that is not set as "(value not set)" in the locale's words.
reg_data() {
  local out
  if (($# > 1)); then
    out=$(wine_run reg query "$1" /v "$2" 2>/dev/null)
  else
    out=$(wine_run reg query "$1" /ve 2>/dev/null)
  fi || return 1
  tr -d '\r' <<<"$out" | iconv -f GB18030 -t UTF-8 -c | awk -v default=$(($# == 1)) '
    match($0, /^    .*    REG_[A-Z_]+    /) {
      data = substr($0, RLENGTH + 1)
      if (default && data ~ /^\(.*\)$/) exit
      print data; found = 1; exit
    }
    END { exit !found }'
}
has_key() { wine_run reg query "$1" >/dev/null 2>&1; }
set_other_default() { wine_run reg add "$1\\$classes\\.savl" /ve /d "$other" /f >/dev/null 2>&1; }
forget_types() {
  local root
  for root in HKCU HKLM; do
    wine_run reg delete "$root\\$classes\\.savl" /f >/dev/null 2>&1
    wine_run reg delete "$root\\$classes\\$progid" /f >/dev/null 2>&1
  done
}

# A saved game whose serpent eats at its first tick, and runs into the top
# wall 15 ticks later: the eating effect, then the game-over effect. It lies
# in a folder of the player's whose name has a space and Chinese in it.
profile=$(expand %USERPROFILE%)
saved_win="$profile\\存档 一\\一局.savl"
saved=$(unix_path "$profile")/存档\ 一/一局.savl
mkdir -p "$(dirname "$saved")"
printf '%s\r\n' 100 20 1 5 250 350 1 250 375 250 400 250 425 250 450 250 475 >"$saved"
loaded_caption='Veltrix(DirectX版)    得分：30    第1关'
start_caption='Veltrix(多媒体版)    得分:0    第1关'
unreachable_table "$(unix_path "$(expand %APPDATA%)")/Veltrix/scores"

# Opens the saved game as Explorer would for an install for ROOT (given its
# FOLDER), with sound going to a file, and checks that the game loads it,
# ends at the wall, and plays both effects from its sound files: their
# 0.11 s and 0.96 s, where the short chime that stands in for a file the
# game could not find would make two of about 0.15 s.
open_saved_game() {
  local what=$1 root=$2 folder=$3 command program window heard previous steady i
  local audio=$scratch/audio-$root.raw
  rm -f "$audio"
  local sound=(SDL_AUDIODRIVER=disk "SDL_DISKAUDIOFILE=Z:${audio//\//\\}")
  if [[ $root == HKLM ]]; then
    # As a double click does: start asks the shell, which reads the
    # association; started from a folder that is not the game's.
    (cd "$scratch" && exec "${in_locale[@]}" "${sound[@]}" timeout -k 5 180 wine start /wait /unix "$saved") \
      >"$scratch/game.log" 2>&1 &
  else
    command=$(reg_data "HKCU\\$classes\\$progid\\shell\\open\\command")
    program=$(sed -n 's/^"\([^"]*\)" "%1"$/\1/p' <<<"$command")
    [[ -n $program ]] || { fail "$what: the open command '$command' is not \"PROGRAM\" \"%1\""; return; }
    # %1 is the file; Explorer starts the program in the file's folder.
    (cd "$(dirname "$saved")" && exec "${in_locale[@]}" "${sound[@]}" timeout -k 5 180 wine "$program" "$saved_win") \
      >"$scratch/game.log" 2>&1 &
  fi
  GAME_PID=$!
  # The game's first start in a new prefix is slow; the load itself, then
  # the first tick, are not.
  window=$(await 90 window_titled "$loaded_caption" "$start_caption")
  [[ -z $window ]] || window=$(await 10 window_titled "$loaded_caption")
  if [[ -z $window ]]; then
    fail "$what: opening $saved_win showed no window titled '$loaded_caption'; windows: $(
      for i in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        printf "'%s' " "$(xdotool getwindowname "$i" 2>/dev/null)"
      done); the game said: $(tail -n 3 "$scratch/game.log" | tr '\n' ' ')"
    stop_game
    wine_settle 30
    return
  fi
  echo "$what: opening $saved_win started the game with it loaded: '$loaded_caption'"
  # The game-over effect starts with the game-over picture; the sound is
  # all there once the total stops growing.
  WINDOW=$window
  await_game_over shot_drawing_area "$scratch/field.png" 40 0.5 ||
    fail "$what: the loaded game did not end at the top wall ($RED red pixels of GAME OVER!)"
  heard=$(sound_total "$audio") previous="" steady=0
  for i in $(seq 40); do
    sleep 0.5
    previous=$heard heard=$(sound_total "$audio")
    if [[ $heard == "$previous" ]]; then ((++steady >= 2)) && break; else steady=0; fi
  done
  if awk -v s="$heard" 'BEGIN { exit !(s > 0.9 && s < 1.4) }'; then
    echo "$what: the game played $heard s of sound, its eating and game-over effects"
  else
    fail "$what: the game played $heard s of sound, not the 1.07 s of sounds/eat.wav and sounds/over.wav beside it (about 0.3 s is two chimes: it did not find them)"
  fi
  xdotool windowactivate --sync "$window" >/dev/null 2>&1
  keys alt+q
  await_end "$GAME_PID" 100 || fail "$what: 退出 (alt+q) did not end the game"
  stop_game
  wine_settle 60
}

# mode | another program's default for .savl: none, or where it is and
# whether it is set before the install or after it
cases=(
  "          | none"
  "/ALLUSERS | none"
  "          | HKCU before"
  "          | HKLM before"
  "/ALLUSERS | HKLM after"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r switch others <<<"$entry"
  switch=$(trim "$switch") others=$(trim "$others")
  root=HKCU
  [[ -z $switch ]] || root=HKLM
  other_root="" when=""
  [[ $others == none ]] || read -r other_root when <<<"$others"
  what="/S${switch:+ $switch}, another program's default: $others"
  forget_types
  [[ $when != before ]] || set_other_default "$other_root"

  wine_run "$setup" /S $switch
  status=$?
  wine_settle
  ((status == 0)) || fail "$what: the installer ended with $status"
  folder=$(reg_value "$root" InstallLocation)
  [[ -n $folder ]] || { fail "$what: no InstallLocation under $root\\$key"; continue; }

  # Registered where the install writes, with nothing under the other root.
  type_key=$root\\$classes\\$progid
  type_name=$(reg_data "$type_key")
  [[ $type_name == "Veltrix saved game" ]] || fail "$what: $type_key is '$type_name'"
  icon=$(reg_data "$type_key\\DefaultIcon")
  [[ $icon == "\"$folder\\veltrix.exe\",1" ]] || fail "$what: the saved games' icon is '$icon'"
  command=$(reg_data "$type_key\\shell\\open\\command")
  [[ $command == "\"$folder\\veltrix.exe\" \"%1\"" ]] || fail "$what: the open command is '$command'"
  offered=$(reg_data "$root\\$classes\\.savl\\OpenWithProgids" "$progid") ||
    fail "$what: the game is not under .savl's OpenWithProgids"
  [[ -z $offered ]] || fail "$what: .savl's OpenWithProgids\\$progid holds '$offered', not an empty string"
  expected=$progid
  [[ -z $other_root || $when == after ]] || expected=""
  [[ $other_root == "$root" && $when == before ]] && expected=$other
  default=$(reg_data "$root\\$classes\\.savl")
  [[ $default == "$expected" ]] || fail "$what: .savl's default under $root is '$default', not '$expected'"
  unused=HKLM
  [[ $root == HKCU ]] || unused=HKCU
  ! has_key "$unused\\$classes\\$progid" ||
    fail "$what: the install wrote $unused\\$classes\\$progid"

  [[ $others != none ]] || open_saved_game "$what" "$root" "$folder"
  [[ $when != after ]] || set_other_default "$other_root"

  quiet_uninstall "$root" || fail "$what: no QuietUninstallString"
  ! has_key "$type_key" || fail "$what: the uninstall left $type_key"
  ! has_key "$root\\$classes\\.savl\\OpenWithProgids" ||
    fail "$what: the uninstall left .savl's OpenWithProgids under $root"
  if [[ -n $other_root ]]; then
    default=$(reg_data "$other_root\\$classes\\.savl")
    [[ $default == "$other" ]] || fail "$what: the other program's default under $other_root is '$default' after the uninstall"
  fi
  if [[ $other_root != "$root" ]] && has_key "$root\\$classes\\.savl"; then
    fail "$what: the uninstall left $root\\$classes\\.savl: $(wine_run reg query "$root\\$classes\\.savl" /s 2>&1 | tr -d '\r' | paste -sd' ')"
  fi
done

report_failures
echo "PASS: saved games registered, opened in the game with its sounds, and unregistered; another program's default kept"

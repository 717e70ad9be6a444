#!/usr/bin/env bash
# The Windows game started with a command line, under Wine in a scratch
# prefix with its own X server, from the portable zip: --help, --version
# and mistakes answered in a message box with their exit status; a saved
# game named by an absolute path, a relative one or with Chinese and spaces
# in it loaded at start, with its sounds found although the game was started
# in the file's folder; a file that cannot be loaded reported in the error
# box over a window with no game.
#
#   command_line.sh PACKAGE_FOLDER VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/window-test.bash"
source "$here/../lib/wine-test.bash"
start_portable_test wincommand "$1" "$2"
game_dir=$WORK/unpacked/Veltrix
game=$game_dir/veltrix.exe
[[ -f $game ]] || fail "no veltrix.exe in the zip"
# The player's data in the prefix, with a table no game reaches.
appdata=$(unix_path "$(expand %APPDATA%)")
unreachable_table "$appdata/Veltrix/scores"

# Starts the game under Wine from FOLDER with ARGUMENTS..., its sound into
# WORK/audio.raw.
start_game_from() {
  local folder=$1
  shift
  rm -f "$WORK/audio.raw"
  (cd "$folder" && exec timeout -k 5 120 env -u LANG -u LANGUAGE -u LC_MESSAGES "${LOCALE_ENV[@]}" \
     SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="Z:${WORK//\//\\}\\audio.raw" wine "$game" "$@") >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
}

# Waits for the game to end and sets CODE to its exit status.
game_ended() {
  await_end "$GAME_PID" 150 || fail "the game did not end"
  CODE=0
  wait "$GAME_PID" || CODE=$?
  GAME_PID=""
}

# Ends every program of the prefix: the next case starts afresh.
stop_game() {
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  [[ -n $GAME_PID ]] && { wait "$GAME_PID" 2>/dev/null || true; }
  GAME_PID=""
  timeout 30 wineserver -w >/dev/null 2>&1 || true
}

# Closes the message box titled Veltrix that is in front.
close_box() {
  local box
  box=$(await 30 window_titled Veltrix)
  [[ -n $box ]] || fail "$1: no message box titled Veltrix came up"
  xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
  sleep 0.3
  keys Return
}

# ------------------------------------------------ answers in a message box
# arguments | exit status
while IFS='|' read -r arguments code; do
  read -ra words <<<"$arguments"
  start_game_from "$WORK" "${words[@]}"
  close_box "veltrix $arguments"
  game_ended
  [[ $CODE == "$code" ]] || fail "'veltrix $arguments' ended with $CODE, not $code"
  echo "'veltrix $arguments' answered in a box and ended with $CODE"
done <<'CASES'
--help|0
--version|0
--frobnicate|2
one.savl two.savl|2
CASES

# -------------------------------------------------------- saved games
# The food just ahead of the head: the first tick eats it (the caption shows
# the file's 40 plus 10), the second runs into the top wall; the eat and
# game-over effects make a second of sound, two stand-in chimes far less.
folder="$WORK/我的 存档"
mkdir -p "$folder"
printf '%s\r\n' 100 40 2 3 250 0 1 250 25 250 50 250 75 >"$folder/一局 游戏.savl"
eaten() { [[ "$(xdotool getwindowname "$1" 2>/dev/null)" =~ Score:\ 50\ \ \ \ Level\ 2$ ]] && echo yes; }
window_of_game() { xdotool search --onlyvisible --name 'Veltrix \(' 2>/dev/null | head -n1 || true; }

# how | folder started from | the file as named
while IFS='|' read -r how from named; do
  start_game_from "$from" "$named"
  window=$(await 40 window_of_game)
  [[ -n $window ]] || fail "$how: no game window"
  [[ -n "$(await 10 eaten "$window")" ]] || fail "$how: the file's game did not run: '$(xdotool getwindowname "$window")'"
  heard=0
  for i in $(seq 30); do
    heard=$(sound_heard "$WORK/audio.raw")
    awk -v s="$heard" 'BEGIN { exit !(s > 0.9) }' && break
    sleep 0.2
  done
  awk -v s="$heard" 'BEGIN { exit !(s > 0.9) }' \
    || fail "$how: heard ${heard} s of sound, not the eat and game-over effects: the sounds were not found"
  echo "$how: the game ran from the file and played ${heard} s of its effects"
  stop_game
done <<CASES
absolute, started in the file's folder|$folder|Z:${folder//\//\\}\\一局 游戏.savl
relative, started in the file's folder|$folder|一局 游戏.savl
relative, upward|$WORK|.\\我的 存档\\..\\我的 存档\\一局 游戏.savl
CASES

# A file that cannot be loaded: the error box, the window at its start
# caption, and no game once the box is closed.
printf '100\r\nten\r\n' >"$folder/letters.savl"
for named in letters.savl missing.savl; do
  start_game_from "$folder" "$named"
  close_box "$named"
  window=$(await 10 window_of_game)
  [[ -n $window ]] || fail "$named: no game window after the error box"
  sleep 1
  [[ "$(xdotool getwindowname "$window")" =~ Score:\ 0\ \ \ \ Level\ 1$ ]] \
    || fail "$named: the window shows '$(xdotool getwindowname "$window")' after the error box"
  echo "$named: reported in the error box, no game"
  stop_game
done
echo "the Windows command line passes"

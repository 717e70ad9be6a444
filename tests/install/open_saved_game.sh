#!/usr/bin/env bash
# Opening a saved game from the file manager: on a tree installed into a
# home-like prefix (a space in its name; the menu entry names the start
# command by its full path), the desktop's default program for a .savl file
# is run as its Exec line says, with the file in place of %f. The game starts
# with that game loaded and running: its serpent eats at the first tick, and
# the caption then shows the file's score plus ten. So does the installed
# start command given the file's name relative to the folder it runs in.
#   open_saved_game.sh <build/veltrix>
source "$(dirname "$0")/../smoke/common.bash"
source "$(dirname "$0")/desktop.bash"

prefix="$WORK/Jane Doe/.local"
install_desktop_tree "$BUILD_DIR" "$prefix" "$WORK" "$WORK/install.log"
type=application/x-veltrix-saved-game

# Interval, score, level, length, food, heading (up), then the serpent from
# its head, right under the food.
saved="$WORK/Saved games/第 2 关 (eats).savl"
mkdir -p "$(dirname "$saved")"
printf '%s\r\n' 100 40 2 5 250 350 1 250 375 250 400 250 425 250 450 250 475 >"$saved"
expected='Veltrix(DirectX版)    得分：50    第2关'

# The desktop's own answer to which program opens the file.
info=$(gio info -a standard::content-type "$saved") || fail "gio cannot read the saved game"
[[ "$info" == *"standard::content-type: $type"* ]] || fail "the saved game is not $type: $info"
default=$(LC_ALL=C.UTF-8 gio mime "$type" | grep -i '^Default application') || fail "no default program for $type"
desktop=$prefix/share/applications/${default##*: }
[[ -f "$desktop" ]] || fail "the default program for $type is not the installed game: $default"

exec_line=$(grep -m1 '^Exec=' "$desktop") || fail "the installed entry has no Exec"
listed=$(exec_words "${exec_line#Exec=}" "$saved") || exit 1
mapfile -t words <<<"$listed"

start_display
mkdir -p "$WORK/home"
# The serpent runs on into the wall; no high-score entry may come of it.
unreachable_table "$XDG_DATA_HOME/veltrix/scores"

# Starts the game as the words after the folder say, from that folder, and
# waits for the loaded game to eat; HOW names the way in the failure.
opens_and_eats() {
  local how=$1 folder=$2
  shift 2
  (cd "$folder" && exec env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=C.UTF-8 HOME="$WORK/home" \
     QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$@") >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  PIDS+=($GAME_PID)
  await_game_window
  [[ -n "$(await 10 caption_is "$expected")" ]] || fail "$how: the caption is '$(title)', not '$expected':" \
    "the saved game did not load and run ($(tail -n 3 "$WORK/game.log" | tr '\n' ' '))"
  kill "$GAME_PID"
  wait "$GAME_PID" 2>/dev/null || true
}
caption_is() { [[ "$(title)" == "$1" ]] && echo yes; return 0; }

opens_and_eats "opened from the file manager" "$WORK/home" "${words[@]}"
# Typed in a terminal in the file's folder: the start command changes folder
# before the game starts, yet the name is found where it was typed.
opens_and_eats "veltrix with a relative name" "$(dirname "$saved")" "$prefix/games/veltrix" "$(basename "$saved")"
echo "a saved game opened from the desktop or the command line starts in the game"

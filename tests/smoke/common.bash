# Shared by the smoke tests: the real program in its own X server with a
# small window manager (without one the window never becomes active).
# Every process started here is stopped on exit.

set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/with-display.sh"
PROGRAM=$(readlink -f "$1")
BUILD_DIR=$(dirname "$PROGRAM")
WORK=$(mktemp -d)
PIDS=()

cleanup() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  display_stop
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Fails with the server's or window manager's own last words when it has
# died: without them the game never becomes active, and every later check
# would fail for a reason far from the cause.
still_running() {
  local pid=$1 what=$2 log=$3
  kill -0 "$pid" 2>/dev/null || fail "$what is not running: $(tail -n 3 "$log" | tr '\n' ' ')"
}

# The X server and window manager of tools/with-display.sh.
start_display() {
  display_start "$WORK" || fail "no display"
}

source "$(dirname "${BASH_SOURCE[0]}")/unreachable-table.bash"

# Starts the game from its build folder (its sounds resolve there).
start_game() {
  # A fixed locale: the dialogs are found by Qt's English titles.
  start_game_in_locale LC_ALL=C.UTF-8
}

# Starts the game with only the given locale settings (VAR=value...). The
# player's data stays in the scratch folder, with the table above unless the
# test has laid one there.
start_game_in_locale() {
  [[ -e "$WORK/data/veltrix/scores" ]] || unreachable_table "$WORK/data/veltrix/scores"
  (cd "$BUILD_DIR" && exec env -u LC_ALL -u LC_MESSAGES -u LANG LANGUAGE= "$@" \
     QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$WORK/data" "$PROGRAM") \
    >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  PIDS+=($GAME_PID)
  await_window
}

# Waits for the window of the game started as GAME_PID and brings it to the front.
await_window() {
  local i
  WINDOW=""
  for i in $(seq 100); do
    WINDOW=$(xdotool search --pid "$GAME_PID" --onlyvisible --name 'Veltrix' 2>/dev/null | head -n1 || true)
    [[ -n "$WINDOW" ]] && break
    sleep 0.1
  done
  [[ -n "$WINDOW" ]] || { cat "$WORK/game.log" >&2; fail "the game window did not appear"; }
  display_alive || fail "the display has gone"
  xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
  sleep 0.3
}

title() { xdotool getwindowname "$WINDOW"; }

# Presses keys as a player would: into the active window (events sent to a
# window directly are flagged as synthetic and ignored by toolkits).
keys() { xdotool key --delay 150 "$@"; sleep 0.3; }

# Screenshot of the drawing area: the bottom 502 x 576 of the window.
shot_drawing_area() {
  local out=$1
  # import waits for a mouse click when the window has gone: look first.
  still_running "$GAME_PID" "the game" "$WORK/game.log"
  timeout 20 import -window "$WINDOW" "$WORK/window.png" || fail "no screenshot of the game window"
  local height
  height=$(identify -format '%h' "$WORK/window.png")
  convert "$WORK/window.png" -crop "502x576+0+$((height - 576))" +repage "$out"
}

# Number of differing pixels between a crop of one picture and another picture.
differing_pixels() {
  local picture=$1 geometry=$2 expected=$3
  convert "$picture" -crop "$geometry" +repage "$WORK/crop.png"
  compare -metric AE "$WORK/crop.png" "$expected" null: 2>&1 || true
}

# Types a path into the file dialog that the menu command opened and
# confirms it with Return, as a player would.
choose_file() {
  local path=$1 i dialog=""
  for i in $(seq 50); do
    dialog=$(xdotool search --onlyvisible --pid "$GAME_PID" --name '^(Save As|Open)$' 2>/dev/null | head -n1 || true)
    [[ -n "$dialog" ]] && break
    sleep 0.1
  done
  [[ -n "$dialog" ]] || fail "no file dialog came up"
  sleep 0.5
  xdotool type --delay 40 "$path"
  sleep 0.5
  keys Return
  sleep 0.5
}

# Saves the running game to PATH through the Game menu.
save_game() { keys alt+g s; choose_file "$1"; [[ -f "$1" ]] || fail "nothing saved at $1"; }
# Loads the saved game at PATH through the Game menu.
load_game() { keys alt+g r; choose_file "$1"; }
# Line N of a saved game, without its line end.
saved_value() { sed -n "$2p" "$1" | tr -d '\r'; }

quit_game() {
  # 退出(&Q) sits directly on the menu bar.
  keys alt+q
  local i
  for i in $(seq 50); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not close from the menu"
  wait "$GAME_PID" || fail "the game ended with an error"
}

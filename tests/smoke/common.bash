# The smoke tests' session: the game from its build folder in its own X
# server with a small window manager (without one the window never becomes
# active). Every process started here is stopped on exit.

set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/window-test.bash"
PROGRAM=$(readlink -f "$1")
BUILD_DIR=$(dirname "$PROGRAM")
WORK=$(mktemp -d)

cleanup() {
  stop_started
  rm -rf "$WORK"
}
trap cleanup EXIT

# The X server and window manager of tools/with-display.sh.
start_display() {
  display_start "$WORK" || fail "no display"
}

# Starts the game from its build folder (its sounds resolve there).
start_game() {
  # A fixed locale: the dialogs are found by Qt's English titles.
  start_game_in_locale LC_ALL=C.UTF-8
}

# Starts the game with only the given locale settings (VAR=value...). The
# player's data and settings stay in the scratch folder, with an unreachable high-score
# table unless the test has laid one there.
start_game_in_locale() {
  [[ -e "$WORK/data/veltrix/scores" ]] || unreachable_table "$WORK/data/veltrix/scores"
  (cd "$BUILD_DIR" && exec env -u LC_ALL -u LC_MESSAGES -u LANG LANGUAGE= "$@" \
     QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config" "$PROGRAM") \
    >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  PIDS+=($GAME_PID)
  await_game_window
}

# Waits for the window of the game started as GAME_PID and brings it to the front.
await_game_window() { await_window "$GAME_PID" 'Veltrix' "$WORK/game.log"; }

# Quits through the menu bar: the game must end, and cleanly.
quit_game() {
  # 退出(&Q) sits directly on the menu bar.
  keys alt+q
  await_end "$GAME_PID" 50 || fail "the game did not close from the menu"
  wait "$GAME_PID" || fail "the game ended with an error"
}

#!/usr/bin/env bash
# The high-score table in the real window: a loaded game that dies at once
# has earned its score plus 300 for its level passed, which reaches the
# table; the name typed into the question is entered below the better game
# and the table shows; the Game menu's item shows it again.
source "$(dirname "$0")/common.bash"
start_display
TABLE="$WORK/data/veltrix/scores"
mkdir -p "$(dirname "$TABLE")"
printf 'veltrix high scores 1\nlast\tAda\n500\t3\t2026-12-01\tAda\n100\t1\t2026-12-02\tBo\n' >"$TABLE"
start_game

# The game's visible dialogs titled 高分榜: the question and the table (all
# conditions: xdotool's default of any one would list the main window too).
table_windows() { xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^高分榜$' 2>/dev/null || true; }

# Waits for a dialog titled 高分榜 other than the window BEFORE and brings
# it to the front; its id goes to DIALOG.
table_dialog() {
  local what=$1 before=${2:-} i w
  DIALOG=""
  for i in $(seq 100); do
    for w in $(table_windows); do [[ "$w" != "$before" ]] && DIALOG=$w; done
    [[ -n "$DIALOG" ]] && break
    sleep 0.1
  done
  [[ -n "$DIALOG" ]] || fail "no dialog titled 高分榜 came up ($what)"
  timeout 10 xdotool windowactivate --sync "$DIALOG" >/dev/null 2>&1 || true
  sleep 0.5
}
# Waits until the window DIALOG has gone.
dialog_gone() {
  local i
  for i in $(seq 50); do
    table_windows | grep -qx "$DIALOG" || return 0
    sleep 0.1
  done
  fail "the dialog titled 高分榜 did not close ($1)"
}

# Level 2, score 50, heading up in the top row: the first tick ends it with
# 350 points.
printf '%s\r\n' 100 50 2 3 400 400 1 100 0 100 25 100 50 >"$WORK/dying.savl"
load_game "$WORK/dying.savl"
table_dialog "the name question"
question=$DIALOG
xdotool type --delay 40 "Smoke Tester"
keys Return
dialog_gone "the name question"
table_dialog "the table after the name" "$question"
keys Return
dialog_gone "the table after the name"
expected=$(printf 'veltrix high scores 1\nlast\tSmoke Tester\n500\t3\t2026-12-01\tAda\n350\t2\t%s\tSmoke Tester\n100\t1\t2026-12-02\tBo' "$(date +%F)")
[[ "$(cat "$TABLE")" == "$expected" ]] || fail "the table's file: $(cat "$TABLE")"

keys alt+g h
table_dialog "the menu item"
keys Escape
dialog_gone "the menu item"

quit_game
echo "scores smoke test passed"

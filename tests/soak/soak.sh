#!/usr/bin/env bash
# A seeded soak: the real game in its own X server, played at random for a
# given time (after about half a minute of learning what its error boxes
# look like). Every action is drawn from the seed and logged with its time,
# so a failing run can be read and run again with the same seed.
#
#   bash tests/soak/soak.sh PROGRAM SECONDS SEED
#
# It fails on any sanitizer report, a game that stops answering, an error
# box nobody asked for (or one with the wrong text), and a saved game that
# does not load again. The last line says PASS or FAIL with the seed.
if (($# != 3)) || [[ ! "$2" =~ ^[0-9]+$ || ! "$3" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 PROGRAM SECONDS SEED" >&2
  exit 2
fi
SECONDS_WANTED=$2
SEED=$3
HERE=$(cd "$(dirname "$0")" && pwd)
TOP=$(cd "$HERE/../.." && pwd)
# The leak checker runs when the game quits; the game is quit through its menu.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$TOP/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

source "$TOP/tests/smoke/common.bash" "$1"
[[ -x "$PROGRAM" ]] || { echo "soak: FAIL seed $SEED: no program at $1"; exit 1; }

LOG=${SOAK_LOG:-$(mktemp /tmp/soak-"$SEED"-XXXXXX.log)}
START=$EPOCHREALTIME
VERDICT=""
ACTIONS=0

# Seconds since the start, to the hundredth.
stamp() {
  local now=${EPOCHREALTIME/./} start=${START/./}
  local centis=$(((now - start) / 10000))
  printf '%5d.%02d' $((centis / 100)) $((centis % 100))
}
log() { echo "$(stamp) $*" | tee -a "$LOG"; }

# A failure's report ends with the sanitizer's words and the seed, and the
# game's whole output is kept beside the log.
on_failure() {
  echo "$(stamp) FAIL: $1" >>"$LOG"
  if [[ -s "$WORK/game.log" ]]; then
    cp "$WORK/game.log" "${LOG%.log}.game.log"
    echo "--- the game's output (${LOG%.log}.game.log), last lines:"
    tail -n 40 "$WORK/game.log"
  fi
  VERDICT="soak: FAIL seed $SEED after $ACTIONS actions: $1 (log: $LOG)"
  echo "$VERDICT"
}
finish() {
  local status=$?
  [[ -n "$VERDICT" ]] || echo "soak: FAIL seed $SEED: the script stopped with status $status (log: $LOG)"
  cleanup
}
trap finish EXIT

source "$HERE/checks.bash"
source "$HERE/actions.bash"

echo "soak: seed $SEED, $SECONDS_WANTED s, program $PROGRAM, log $LOG"
: >"$LOG"
RANDOM=$SEED
start_display
start_game
log "game started (pid $GAME_PID, display $DISPLAY)"

learn_boxes
settle
new_game
settle

# The given seconds are the random play's; learning the boxes comes first.
END=$(($(date +%s) + SECONDS_WANTED))
LAST_PING=$(date +%s)
while (($(date +%s) < END)); do
  draw_action
  ACTIONS=$((ACTIONS + 1))
  "$ACTION"
  settle
  # A game that stops answering is found within half a minute.
  if (($(date +%s) - LAST_PING > 30)); then
    log "ping"
    still_answering
    settle
    LAST_PING=$(date +%s)
  fi
done

log "quit through the menu"
quits_cleanly
log "the game quit cleanly"
VERDICT="soak: PASS seed $SEED, $ACTIONS actions in $SECONDS_WANTED s (log: $LOG)"
echo "$VERDICT"

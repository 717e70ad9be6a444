#!/usr/bin/env bash
# A sound device that never answers: SDL's disk device writing into a FIFO
# that nobody reads, so opening it for the first effect blocks for good.
# The game must play on and end from the menu at once all the same.
source "$(dirname "$0")/common.bash"
start_display
mkfifo "$WORK/device.fifo"
(cd "$BUILD_DIR" && LC_ALL=C.UTF-8 LANGUAGE= QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=disk \
   SDL_DISKAUDIOFILE="$WORK/device.fifo" XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config" exec "$PROGRAM") >"$WORK/game.log" 2>&1 &
GAME_PID=$!
PIDS+=($GAME_PID)
await_game_window

# Start plays the first effect; the sound thread then waits in the open of
# the FIFO (seen by the kernel's wait for the other end, or the open call).
keys alt+g n
stuck=""
for i in $(seq 100); do
  for task in /proc/"$GAME_PID"/task/*; do
    [[ "$(cat "$task/comm" 2>/dev/null)" == veltrix-sound ]] || continue
    if [[ "$(cat "$task/wchan" 2>/dev/null)" == wait_for_partner ]] ||
       [[ "$(uname -m)" == x86_64 && "$(cut -d' ' -f1 "$task/syscall" 2>/dev/null)" == 257 ]]; then
      stuck=yes
    fi
  done
  [[ -n "$stuck" ]] && break
  sleep 0.1
done
[[ -n "$stuck" ]] || fail "the sound device never hung: the test shows nothing"

# Heading up from (100,400) the serpent leaves the field on the 17th tick:
# the game-over text shows only if the window went on ticking.
await_game_over shot_drawing_area "$WORK/over.png" 20 0.5 \
  || fail "the game stopped while the sound device hung ($RED red pixels)"

quit_game
echo "sound-hang smoke test passed"

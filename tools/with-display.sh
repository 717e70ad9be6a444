#!/usr/bin/env bash
# A private X server (Xvfb) with the evilwm window manager, for the smoke
# tests and the measuring tools. Without a window manager the game's window
# never becomes active, so keys would not reach it.
#
# Run a command on it:   bash tools/with-display.sh COMMAND [ARGS...]
#   (both are stopped when the command ends; its exit status is returned)
# Or source it and call: display_start WORKDIR [WIDTHxHEIGHT]
#                                                exports DISPLAY (1280x1024
#                                                unless given)
#                        display_alive           fails when either has died
#                        display_stop
# display_start sets DISPLAY_XVFB_PID and DISPLAY_WM_PID, writes the logs
# xvfb.log and wm.log into WORKDIR, and exports VELTRIX_OWN_DISPLAY (the
# display it started), by which a tool tells that it already runs on one.

DISPLAY_XVFB_PID=${DISPLAY_XVFB_PID:-}
DISPLAY_WM_PID=${DISPLAY_WM_PID:-}
DISPLAY_LOGS=${DISPLAY_LOGS:-}

# Prints the last words of a process's log on one line.
display_last_words() { tail -n 3 "$1" 2>/dev/null | tr '\n' ' '; }

display_alive() {
  if ! kill -0 "$DISPLAY_XVFB_PID" 2>/dev/null; then
    echo "Xvfb is not running: $(display_last_words "$DISPLAY_LOGS/xvfb.log")" >&2
    return 1
  fi
  if ! kill -0 "$DISPLAY_WM_PID" 2>/dev/null; then
    echo "the window manager (evilwm) is not running: $(display_last_words "$DISPLAY_LOGS/wm.log")" >&2
    return 1
  fi
}

display_start() {
  DISPLAY_LOGS=$1
  local size=${2:-1280x1024}
  DISPLAY_WM_PID=""
  # -displayfd picks a free display number, so parallel runs never clash.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$DISPLAY_LOGS/display" 2>"$DISPLAY_LOGS/xvfb.log" &
  DISPLAY_XVFB_PID=$!
  local i
  for i in $(seq 100); do
    [[ -s "$DISPLAY_LOGS/display" ]] && break
    kill -0 "$DISPLAY_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [[ ! -s "$DISPLAY_LOGS/display" ]] || ! kill -0 "$DISPLAY_XVFB_PID" 2>/dev/null; then
    echo "Xvfb did not start: $(display_last_words "$DISPLAY_LOGS/xvfb.log")" >&2
    display_stop
    return 1
  fi
  DISPLAY=":$(tr -d '\n' <"$DISPLAY_LOGS/display")"
  VELTRIX_OWN_DISPLAY=$DISPLAY
  export DISPLAY VELTRIX_OWN_DISPLAY
  # "fixed" is built into every X server; the window manager's default font
  # needs font packages that a new machine does not have.
  evilwm -fn fixed >"$DISPLAY_LOGS/wm.log" 2>&1 &
  DISPLAY_WM_PID=$!
  sleep 0.5
  display_alive || { display_stop; return 1; }
}

display_stop() {
  local pid
  for pid in $DISPLAY_WM_PID $DISPLAY_XVFB_PID; do kill "$pid" 2>/dev/null || true; done
  for pid in $DISPLAY_WM_PID $DISPLAY_XVFB_PID; do wait "$pid" 2>/dev/null || true; done
  DISPLAY_WM_PID="" DISPLAY_XVFB_PID=""
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  set -uo pipefail
  (($#)) || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }
  display_logs=$(mktemp -d)
  trap 'display_stop; rm -rf "$display_logs"' EXIT
  trap 'exit 143' TERM
  trap 'exit 130' INT
  display_start "$display_logs" || exit 1
  "$@"
  exit $?
fi

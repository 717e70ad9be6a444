#!/usr/bin/env bash
# The game as a screen reader meets it, over AT-SPI: its own session bus
# (the accessibility bus is started on it when first asked for), its own X
# server with a window manager, and the game with Qt's accessibility always
# on. screen_reader.py walks the tree and plays; this lays out its files.
#   screen_reader.sh PROGRAM HOME_PAGE MAIL [--english]
set -euo pipefail
if [[ -z "${VELTRIX_OWN_BUS:-}" ]]; then
  # dbus-run-session says it cannot raise its file limit when not allowed to:
  # nothing to do with the test.
  exec env VELTRIX_OWN_BUS=1 dbus-run-session -- bash "$0" "$@" 2> >(grep -v 'Failed to set fd limit' >&2)
fi
source "$(dirname "$0")/../lib/window-test.bash"
PROGRAM=$(readlink -f "$1")
HOME_PAGE=$2
MAIL=$3
shift 3
WORK=$(mktemp -d)
trap 'stop_started; rm -rf "$WORK"' EXIT
display_start "$WORK" || fail "no display"

# A table the loaded game's 300 points reach, below Ada and above Bo.
mkdir -p "$WORK/data/veltrix"
printf 'veltrix high scores 1\nlast\tAda\n500\t3\t2026-12-01\tAda\n100\t1\t2026-12-02\tBo\n' >"$WORK/data/veltrix/scores"
# Level 1 with 290 points and the food one cell above the head: the first
# tick eats and goes up to level 2, whose serpent starts over at the bottom
# and reaches the wall 17 ticks later, at 390 ms each.
printf '%s\r\n' 400 290 1 3 250 350 1 250 375 250 400 250 425 >"$WORK/level-up.savl"

/usr/bin/python3 "$(dirname "$0")/screen_reader.py" "$PROGRAM" "$WORK" --home-page "$HOME_PAGE" --mail "$MAIL" "$@" \
  || { echo "the game's output:" >&2; cat "$WORK/game.log" >&2; exit 1; }

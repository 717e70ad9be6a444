#!/usr/bin/env bash
# Processor use of the game and of the X server, run on demand, never as a test:
#   bench/cpu.sh [program] [seconds] [rounds]
# In its own Xvfb with a window manager, the game is measured in three
# states: at rest (window open, no game), ticking at interval 100 and
# ticking at interval 0. A loaded game whose heading is 0 ticks for ever
# without moving. Each state is measured `rounds` times (3 by default) for
# `seconds` (10 by default); every round is shown, then the median, which
# a burst of work elsewhere on the machine does not move. Figures are % of
# one core, from the kernel's CPU time of each process (resolution 0.1 %
# over 10 s).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(readlink -f "${1:-$here/../build/veltrix}")
seconds=${2:-10}
rounds=${3:-3}
work=$(mktemp -d)
pids=()
source "$here/../tools/with-display.sh"
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  display_stop
  rm -rf "$work"
}
trap cleanup EXIT

display_start "$work" || { echo "cpu: no display" >&2; exit 1; }
xvfb=$DISPLAY_XVFB_PID

(cd "$(dirname "$program")" && LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb exec "$program") >/dev/null 2>&1 &
game=$!
pids+=($game)
window=""
for _ in $(seq 100); do
  window=$(xdotool search --pid "$game" --onlyvisible --name Veltrix 2>/dev/null | head -n1 || true)
  [[ -n "$window" ]] && break
  sleep 0.1
done
[[ -n "$window" ]] || { echo "cpu: the game window did not appear" >&2; exit 1; }
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true

# CPU time of a process in nanoseconds, threads that have ended included
# (the kernel counts it in clock ticks).
ticks=$(getconf CLK_TCK)
cpu_ns() { awk -v t="$ticks" '{ printf "%d", ($14 + $15) * 1e9 / t }' /proc/"$1"/stat; }

measure() {
  local label=$1 settle=${2:-1} game0 x0 game1 x1 round games=() xs=()
  sleep "$settle"  # let the state settle
  for round in $(seq "$rounds"); do
    game0=$(cpu_ns "$game"); x0=$(cpu_ns "$xvfb")
    sleep "$seconds"
    game1=$(cpu_ns "$game"); x1=$(cpu_ns "$xvfb")
    [[ "$(awk '{ print $3 }' /proc/"$game"/stat 2>/dev/null)" =~ ^[RSD]$ ]] ||
      { echo "cpu: the game has ended while measured" >&2; exit 1; }
    games+=($((game1 - game0))); xs+=($((x1 - x0)))
  done
  printf '%s\n' "${games[@]}" >"$work/games"
  printf '%s\n' "${xs[@]}" >"$work/xs"
  awk -v l="$label" -v s="$seconds" '
    FNR == 1 { file++ }
    { v[file, FNR] = $1; n[file] = FNR }
    function median(f,   i, j, t, a) {
      for (i = 1; i <= n[f]; i++) a[i] = v[f, i]
      for (i = 1; i <= n[f]; i++) for (j = i + 1; j <= n[f]; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      return n[f] % 2 ? a[(n[f] + 1) / 2] : (a[n[f] / 2] + a[n[f] / 2 + 1]) / 2
    }
    function pc(x) { return x / s / 1e7 }
    END {
      rounds = ""
      for (i = 1; i <= n[1]; i++) rounds = rounds sprintf(" %.2f/%.2f", pc(v[1, i]), pc(v[2, i]))
      printf "%-26s game %5.2f %%   X server %5.2f %%   (rounds, game/X:%s)\n", l, pc(median(1)), pc(median(2)), rounds
    }' "$work/games" "$work/xs"
}

# Loads a game that never moves: heading 0, one segment, food far away.
load_still_game() {
  local interval=$1 file=$work/still-$1.savl dialog=""
  printf '%s\r\n' "$interval" 0 1 1 475 550 0 100 100 >"$file"
  xdotool key alt+g r
  for _ in $(seq 50); do
    dialog=$(xdotool search --onlyvisible --pid "$game" --name '^Open$' 2>/dev/null | head -n1 || true)
    [[ -n "$dialog" ]] && break
    sleep 0.1
  done
  [[ -n "$dialog" ]] || { echo "cpu: no open dialog" >&2; exit 1; }
  sleep 0.3
  xdotool type --delay 20 "$file"
  xdotool key Return
  sleep 0.5
}

# At rest is measured once start-up is over.
measure "at rest, no game" 5
load_still_game 100
measure "ticking at interval 100"
load_still_game 0
measure "ticking at interval 0"

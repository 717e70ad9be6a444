# The steps the real-window tests share, written once: sourced by the smoke
# tests, the Wayland test, the soak and the Windows game's test under Wine.
# A test sets its own WORK folder, GAME_PID and WINDOW; the settings below
# (PIDS, the dialog titles, TYPE_DELAY) it may change after sourcing.

source "$(dirname "${BASH_SOURCE[0]}")/../../tools/with-display.sh"

# Ends the test with its reason. A test that has more to show (logs, the
# screen) defines on_failure, which gets the same reason.
fail() {
  echo "FAIL: $*" >&2
  on_failure "$*"
  exit 1
}
on_failure() { :; }

# The processes a test started into PIDS are stopped, then the display.
PIDS=()
stop_started() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  display_stop
}

# Fails with a process's own last words when it has died: without them a
# later check would fail for a reason far from the cause.
still_running() {
  local pid=$1 what=$2 log=$3
  kill -0 "$pid" 2>/dev/null || fail "$what is not running: $(tail -n 3 "$log" 2>/dev/null | tr '\n' ' ')"
}

# Runs the command until it prints something, for up to SECONDS, and prints
# that; prints nothing when the time runs out.
await() {
  local deadline=$((${EPOCHREALTIME/./} / 1000 + $1 * 1000)) out
  shift
  while true; do
    out=$("$@") || true
    [[ -n "$out" ]] && { echo "$out"; return 0; }
    ((${EPOCHREALTIME/./} / 1000 < deadline)) || return 0
    sleep 0.1
  done
}

# Waits up to TENTHS tenths of a second for the process PID to end; true
# when it has.
await_end() {
  local pid=$1 tenths=$2 i
  for ((i = 0; i < tenths; i++)); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  ! kill -0 "$pid" 2>/dev/null
}

# The id of a visible window titled exactly one of TITLES, compared here:
# xdotool's patterns may not know UTF-8. Prints nothing when none is.
window_titled() {
  local id name wanted
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null || true); do
    name=$(xdotool getwindowname "$id" 2>/dev/null || true)
    for wanted in "$@"; do
      [[ "$name" == "$wanted" ]] && { echo "$id"; return 0; }
    done
  done
  return 0
}
# Prints "gone" when no visible window is titled one of TITLES.
no_window_titled() { [[ -z "$(window_titled "$@")" ]] && echo gone; }

# Waits for a visible window of the process PID whose name matches PATTERN,
# sets WINDOW to it and brings it to the front; LOG is the process's output,
# shown when it never comes.
await_window() {
  local pid=$1 pattern=$2 log=$3 i
  WINDOW=""
  for i in $(seq 100); do
    WINDOW=$(xdotool search --pid "$pid" --onlyvisible --name "$pattern" 2>/dev/null | head -n1 || true)
    [[ -n "$WINDOW" ]] && break
    sleep 0.1
  done
  [[ -n "$WINDOW" ]] || { cat "$log" >&2; fail "the game window did not appear"; }
  display_alive || fail "the display has gone"
  xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
  sleep 0.3
}

title() { xdotool getwindowname "$WINDOW"; }

# Presses keys as a player would: into the active window (events sent to a
# window directly are flagged as synthetic and ignored by toolkits).
keys() { xdotool key --delay 150 "$@"; sleep 0.3; }

# Holds KEY down for SECONDS, as a player holds it over a tick.
hold_key() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }

# ---------------------------------------------------------------- pictures

# Screenshot of the drawing area: the bottom 502 x 576 of WINDOW.
shot_drawing_area() {
  local out=$1 height
  # import waits for a mouse click when the window has gone: look first.
  still_running "$GAME_PID" "the game" "$WORK/game.log"
  timeout 20 import -window "$WINDOW" "$WORK/window.png" || fail "no screenshot of the game window"
  height=$(identify -format '%h' "$WORK/window.png")
  convert "$WORK/window.png" -crop "502x576+0+$((height - 576))" +repage "$out"
}

# Number of pixels in the GEOMETRY of PICTURE for which the fx EXPRESSION holds.
pixels_where() {
  convert "$1" -crop "$2" +repage -fx "$3" -format '%[fx:int(mean*w*h)]' info:
}

# Dark pixels in PICTURE: the ink of texts on a light menu bar.
dark_pixels() {
  convert "$1" -colorspace gray -fx 'u<0.4' -format '%[fx:int(mean*w*h)]' info:
}

# The sum of PICTURE's brightest red, green and blue: 0 when it is all black.
brightest() { convert "$1" -format '%[fx:maxima.r+maxima.g+maxima.b]' info:; }

# Number of differing pixels of two pictures (compare's options first).
differing() { compare -metric AE "$@" null: 2>&1 || true; }

# Number of differing pixels between a crop of one picture and another picture.
differing_pixels() {
  local picture=$1 geometry=$2 expected=$3
  convert "$picture" -crop "$geometry" +repage "$WORK/crop.png"
  differing "$WORK/crop.png" "$expected"
}

# Red pixels of the "GAME OVER!" text around (100, 300) in a picture of the
# drawing area; more than 300 is the text.
game_over_pixels() { pixels_where "$1" 320x70+95+295 'r>0.85 && g<0.15 && b<0.15'; }

# Takes pictures of the drawing area with the command SHOT into FILE, up to
# TRIES times PAUSE seconds apart, until the game-over text shows; true when
# it did. RED is the last count.
await_game_over() {
  local shot=$1 file=$2 tries=$3 pause=$4 i
  RED=0
  for ((i = 0; i < tries; i++)); do
    "$shot" "$file"
    RED=$(game_over_pixels "$file")
    ((RED > 300)) && return 0
    sleep "$pause"
  done
  return 1
}

# ---------------------------------------------------------------- sound

# Seconds of sound in a raw disk-audio output (16-bit stereo at 44.1 kHz),
# from the first to the last sample above a whisper; 0 for none.
sound_heard() {
  [[ -s $1 ]] || { echo 0; return; }
  cp "$1" "$WORK/heard.raw"
  sox -t raw -r 44100 -e signed-integer -b 16 -c 2 "$WORK/heard.raw" "$WORK/heard.wav" \
    silence 1 1 0.5% reverse silence 1 1 0.5% reverse 2>/dev/null || { echo 0; return; }
  soxi -D "$WORK/heard.wav" 2>/dev/null || echo 0
}

# Seconds of sound in a raw disk-audio output with every quiet stretch
# longer than a tenth of a second left out: the effects played, added up.
sound_total() {
  [[ -s $1 ]] || { echo 0; return; }
  cp "$1" "$WORK/heard.raw"
  sox -t raw -r 44100 -e signed-integer -b 16 -c 2 "$WORK/heard.raw" "$WORK/heard.wav" \
    silence 1 0.01 0.5% -1 0.1 0.5% 2>/dev/null || { echo 0; return; }
  soxi -D "$WORK/heard.wav" 2>/dev/null || echo 0
}

# True when SECONDS of sound are the 0.55 s start effect, not the short
# chime that stands in for a sound file the game could not find.
start_effect() { awk -v s="$1" 'BEGIN { exit !(s > 0.45 && s < 0.7) }'; }

# ---------------------------------------------------------------- saved games

# The titles of Qt's file dialogs; a test in another language sets its own.
SAVE_TITLE=${SAVE_TITLE:-Save As}
OPEN_TITLE=${OPEN_TITLE:-Open}
# Milliseconds between typed letters.
TYPE_DELAY=${TYPE_DELAY:-40}
CLIPBOARD_PID=""

# Puts TEXT into the focused name box of a file dialog. Letters outside
# ASCII are pasted: xdotool types them through one borrowed key whose
# meaning it changes for each letter, and Wine reads them all as the first.
type_name() {
  sleep 0.5
  xdotool key ctrl+a
  if LC_ALL=C grep -q '^[ -~]*$' <<<"$1"; then
    xdotool type --delay "$TYPE_DELAY" "$1"
  else
    [[ -n $CLIPBOARD_PID ]] && { kill "$CLIPBOARD_PID" 2>/dev/null || true; wait "$CLIPBOARD_PID" 2>/dev/null || true; }
    printf '%s' "$1" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
    CLIPBOARD_PID=$!
    sleep 0.3
    xdotool key ctrl+v
  fi
  sleep 0.5
}

# Waits for the file dialog titled TITLE that a menu command opened, types
# PATH into it and confirms it with Return, as a player would.
choose_file() {
  local title=$1 path=$2
  [[ -n "$(await 6 window_titled "$title")" ]] || fail "no file dialog titled $title came up"
  type_name "$path"
  keys Return
}

# Waits for a saved game at FILE, not empty.
await_saved() {
  local file=$1 i
  for i in $(seq 50); do [[ -s $file ]] && return 0; sleep 0.1; done
  fail "nothing saved at $file: $(ls -A "$(dirname "$file")" 2>/dev/null | tr '\n' ' ')"
}

# Saves the running game through the Game menu under the typed NAME, and
# waits for it at FILE (NAME itself unless given: the dialog adds .savl to a
# name without an extension).
save_game() { keys alt+g s; choose_file "$SAVE_TITLE" "$1"; await_saved "${2:-$1}"; }
# Loads the saved game typed as NAME through the Game menu, and gives the
# loaded game a moment to show.
load_game() { keys alt+g r; choose_file "$OPEN_TITLE" "$1"; sleep 0.5; }
# Line N of a saved game, without its line end.
saved_value() { sed -n "$2p" "$1" | tr -d '\r'; }

# A high-score table at FILE that no game can reach: a game's end then
# never stops a test to ask for a name.
unreachable_table() {
  local file=$1 i
  mkdir -p "$(dirname "$file")"
  {
    printf 'veltrix high scores 1\nlast\tsmoke\n'
    for i in $(seq 10); do printf '9223372036854775807\t255\t2026-12-12\tsmoke %s\n' "$i"; done
  } >"$file"
}

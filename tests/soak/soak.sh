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

# Replaces the smoke tests' fail: the report ends with the sanitizer's
# words and the seed, and the game's whole output is kept beside the log.
fail() {
  log "FAIL: $*"
  if [[ -s "$WORK/game.log" ]]; then
    cp "$WORK/game.log" "${LOG%.log}.game.log"
    echo "--- the game's output (${LOG%.log}.game.log), last lines:"
    tail -n 40 "$WORK/game.log"
  fi
  VERDICT="soak: FAIL seed $SEED after $ACTIONS actions: $* (log: $LOG)"
  echo "$VERDICT"
  exit 1
}
finish() {
  local status=$?
  [[ -n "$VERDICT" ]] || echo "soak: FAIL seed $SEED: the script stopped with status $status (log: $LOG)"
  cleanup
}
trap finish EXIT

# A number from 0 to N-1, drawn from the seed.
draw() { DRAWN=$((RANDOM % $1)); }

# ---------------------------------------------------------------- watching

sanitizer_check() {
  if grep -qE 'Sanitizer|runtime error:' "$WORK/game.log" 2>/dev/null; then
    fail "sanitizer report in the game's output"
  fi
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game has ended by itself"
}

# The game's visible windows of one type (DIALOG, DROPDOWN_MENU, ...),
# named by the pattern; the main window's name never matches '^Veltrix$'.
windows_of_type() {
  local type=$1 name=$2 w
  for w in $(timeout 10 xdotool search --all --pid "$GAME_PID" --onlyvisible --name "$name" 2>/dev/null); do
    timeout 10 xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q "_NET_WM_WINDOW_TYPE_$type" && echo "$w"
  done
  return 0
}
error_box() { windows_of_type DIALOG '^Veltrix$' | head -n1; }

# Waits until the command prints something, for up to the given seconds.
await() {
  local deadline=$(($(date +%s) + $1)) out
  shift
  while true; do
    out=$("$@")
    [[ -n "$out" ]] && { echo "$out"; return 0; }
    (($(date +%s) < deadline)) || return 0
    sleep 0.1
  done
}

# The game is still answering: the About box, which only its event loop
# can bring up, opens and closes again within the bound.
about_box() { timeout 10 xdotool search --all --pid "$GAME_PID" --onlyvisible --name '^关于$' 2>/dev/null | head -n1 || true; }
no_about_box() { [[ -z "$(about_box)" ]] && echo closed; }

# Brings the main window back to the front after anything that took it away.
front() { timeout 10 xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true; sleep 0.2; }

# After each action: no box, menu or dialog left open, no report, and the
# game's window in front for the next action.
settle() {
  sanitizer_check
  local box
  box=$(error_box)
  [[ -z "$box" ]] || fail "an error box nobody expected: $(box_kind "$box")"
  local open
  open=$( (windows_of_type DROPDOWN_MENU ''; windows_of_type DIALOG '') | head -n1)
  if [[ -n "$open" ]]; then
    log "  left open: $(timeout 10 xdotool getwindowname "$open" 2>/dev/null); Escape"
    keys Escape
    [[ -z "$( (windows_of_type DROPDOWN_MENU ''; windows_of_type DIALOG '') | head -n1)" ]] || keys Escape
  fi
  front
}

# ---------------------------------------------------------------- error boxes

# The texts are read from pictures: each kind of file fault is shown once at
# the start, and every later box must match the picture of its kind.
declare -A BOX_PICTURE
box_picture() {
  local box=$1 out=$2
  sleep 0.4
  timeout 20 import -window "$box" "$out" 2>/dev/null || fail "no picture of the error box"
}
# Names the kind whose picture the box matches, or describes it.
box_kind() {
  local box=$1 kind
  box_picture "$box" "$WORK/box.png"
  for kind in "${!BOX_PICTURE[@]}"; do
    if [[ "$(compare -metric AE "$WORK/box.png" "${BOX_PICTURE[$kind]}" null: 2>&1 || true)" == 0 ]]; then
      echo "$kind"
      return
    fi
  done
  cp "$WORK/box.png" "${LOG%.log}.box-$ACTIONS.png"
  echo "unknown text (picture: ${LOG%.log}.box-$ACTIONS.png, $(identify -format '%wx%h' "$WORK/box.png"))"
}

no_error_box() { [[ -z "$(error_box)" ]] && echo closed; }
dismiss_box() {
  keys Return
  [[ -n "$(await 10 no_error_box)" ]] || fail "the error box did not close on Return"
}

# Loads PATH and expects the error box of KIND.
expect_box() {
  local kind=$1 box
  box=$(await 15 error_box)
  [[ -n "$box" ]] || fail "no error box ($kind expected)"
  local seen
  seen=$(box_kind "$box")
  [[ "$seen" == "$kind" ]] || fail "error box '$seen' where '$kind' was expected"
  dismiss_box "$box"
}

learn_box() {
  local kind=$1 box
  box=$(await 15 error_box)
  [[ -n "$box" ]] || fail "no error box for '$kind' at the start"
  box_picture "$box" "$WORK/box-$kind.png"
  local other
  for other in "${!BOX_PICTURE[@]}"; do
    [[ "$(compare -metric AE "$WORK/box-$kind.png" "${BOX_PICTURE[$other]}" null: 2>&1 || true)" != 0 ]] \
      || fail "the boxes for '$kind' and '$other' look the same"
  done
  BOX_PICTURE[$kind]="$WORK/box-$kind.png"
  log "  learnt the box for '$kind' ($(identify -format '%wx%h' "$WORK/box-$kind.png"))"
  dismiss_box "$box"
}

# ---------------------------------------------------------------- files

FILES="$WORK/files"
SAVES="$WORK/saves"
mkdir -p "$FILES" "$SAVES" "$FILES/folder.savl"
printf 'abc\r\n0\r\n1\r\n' >"$FILES/letters.savl"
printf '100\r\n0\r\n1\r\n3\r\nx2z\r\n' >"$FILES/letters-late.savl"
printf '100\r\n99999999999\r\n1\r\n' >"$FILES/too-big.savl"
printf '100\r\n0\r\n1\r\n201\r\n' >"$FILES/too-long.savl"
printf '100\r\n0\r\n1\r\n3\r\n400\r\n100\r\n4\r\n1e2\r\n' >"$FILES/exponent.savl"
: >"$FILES/empty.savl"
mkfifo "$FILES/pipe.savl"
LONG_NAME=$(printf 'n%.0s' $(seq 300))

# Bad files: name, kind of box.
BAD_FILES=(
  "$FILES/letters.savl numeric"
  "$FILES/letters-late.savl numeric"
  "$FILES/too-big.savl numeric"
  "$FILES/too-long.savl numeric"
  "$FILES/exponent.savl numeric"
  "$FILES/missing.savl not-found"
  "$FILES/absent not-found"
  "/dev/null not-found"   # the dialog adds the extension to a name without one
  "$FILES/pipe.savl denied"
  "$FILES/nowhere/game.savl bad-name"
)

# A running game of level L and score S that eats within 12 ticks: heading
# right along row 100 towards the food at (400, 100). Written in one of
# several odd but valid ways.
odd_file() {
  local path=$1 level=$2 score=$3 form=$4 interval=100 end=$'\r\n' tail=""
  case $form in
    lf) end=$'\n' ;;
    hex) interval='$64' ;;
    hex-x) interval='0x64' ;;
    long) tail="    $(printf 'long line %.0s' $(seq 200))" ;;
    blanks) interval=$'\t  +100' ;;
  esac
  local value
  for value in "$interval" "$score" "$level" 3 400 100 4 100 100 75 100 50 100; do
    printf '%s%s%s' "$value" "$tail" "$end"
  done >"$path"
}
ODD_FORMS=(lf hex hex-x long blanks)

# Line N of a file, without its line end.
line_of() { sed -n "$2p" "$1" | tr -d '\r'; }

# A saved game as the game writes it: CR LF lines of signed decimals,
# seven values and then two per segment.
check_saved_format() {
  local path=$1 length lines
  lines=$(wc -l <"$path")
  length=$(line_of "$path" 4)
  [[ "$length" =~ ^[0-9]+$ ]] || fail "saved length '$length' in $path"
  ((length > 200)) && length=200
  ((lines == 7 + 2 * length)) || fail "$path has $lines lines for a length of $length"
  grep -qvE $'^-?[0-9]+\r$' "$path" && fail "$path has a line that is not a CR LF decimal: $(grep -vE $'^-?[0-9]+\r$' "$path" | head -n1 | od -c | head -n2)"
  return 0
}

caption_level() { [[ "$1" =~ 第([0-9]+)关$ ]] && echo "${BASH_REMATCH[1]}"; }
caption_score() { [[ "$1" =~ 得分[:：]([0-9-]+) ]] && echo "${BASH_REMATCH[1]}"; }

# ---------------------------------------------------------------- actions

LEVEL_ADVANCE=1
# Whether the caption shows the score and level of the game in play (a
# loaded game shows its own only from its next meal).
IN_STEP=0
SAVED=()
SAVE_NAMES=("game" "game.savl" "with space" "second.savl" "dots.in.name.savl" "x")

new_game() {
  log "new game"
  keys alt+g n
  IN_STEP=1
}

steer() {
  local count pressed=() key hold
  local all=(Up Down Left Right KP_8 KP_2 KP_4 KP_6 h j k l)
  draw 4; count=$((DRAWN + 1))
  for ((; count > 0; count--)); do draw ${#all[@]}; pressed+=("${all[$DRAWN]}"); done
  draw 3; hold=$DRAWN
  if ((hold == 0)); then
    log "keys ${pressed[*]}"
    keys "${pressed[@]}"
  else
    # Held over a whole tick, as a player holds a key.
    log "hold ${pressed[0]} for 0.$((hold * 3)) s"
    xdotool keydown "${pressed[0]}"; sleep "0.$((hold * 3))"; xdotool keyup "${pressed[0]}"
  fi
}

sound() {
  draw 2
  if ((DRAWN == 0)); then log "sound on"; keys alt+g Down Right Return
  else log "sound off"; keys alt+g Down Right Down Return; fi
}

level_advance() {
  LEVEL_ADVANCE=$((1 - LEVEL_ADVANCE))
  log "level advance switched (now $LEVEL_ADVANCE)"
  keys alt+g Down Down Return
}

about() {
  local way box
  draw 3; way=$DRAWN
  local ways=("Return" "space" "Escape (it stays) then Return")
  log "About box, closed with ${ways[$way]}"
  keys alt+a
  box=$(await 20 about_box)
  [[ -n "$box" ]] || fail "the About box did not open: the game does not answer"
  case $way in
    0) keys Return ;;
    1) keys space ;;
    2) keys Escape; sleep 0.3; [[ -n "$(about_box)" ]] || fail "Escape closed the About box"; keys Return ;;
  esac
  [[ -n "$(await 20 no_about_box)" ]] || fail "the About box did not close"
}

# Opens a menu and leaves it with Escape, sometimes from its submenu.
menu_escape() {
  local way
  draw 4; way=$DRAWN
  case $way in
    0) log "Game menu, Escape"; keys alt+g Escape ;;
    1) log "Game menu, down twice, Escape twice"; keys alt+g Down Down Escape Escape ;;
    2) log "sound submenu, Escape twice"; keys alt+g Down Right Escape Escape ;;
    3) log "Game menu, Escape, Escape"; keys alt+g Escape; keys Escape ;;
  esac
}

save() {
  local name path level score caption
  draw ${#SAVE_NAMES[@]}; name=${SAVE_NAMES[$DRAWN]}
  path="$SAVES/$name"
  [[ "$name" == *.* ]] || path="$path.savl"   # the dialog adds the extension
  caption=$(title)
  log "save to '$name' (caption '$caption')"
  keys alt+g s
  choose_file "$SAVES/$name"
  [[ -z "$(error_box)" ]] || fail "error box after saving to $path: $(box_kind "$(error_box)")"
  [[ -f "$path" ]] || fail "nothing saved at $path: $(ls -A "$SAVES")"
  check_saved_format "$path"
  level=$(line_of "$path" 3)
  score=$(line_of "$path" 2)
  cp "$path" "$WORK/last-saved.savl"
  log "  saved: level $level, score $score, length $(line_of "$path" 4)"
  # A meal in the moment before the menu opened may be in the file but
  # not yet in the caption read before it.
  if ((IN_STEP)) && [[ "$(caption_level "$caption")" != "$level" ]]; then
    ((score == 0 && $(caption_score "$caption") >= 290)) \
      || fail "saved level $level but the caption showed '$caption'"
  fi
  [[ " ${SAVED[*]} " == *" $path "* ]] || SAVED+=("$path")
  # Loaded back at once: no box, and the game in play is the one saved.
  log "  load it back"
  keys alt+g r
  choose_file "$path"
  local box
  box=$(await 2 error_box)
  [[ -z "$box" ]] || fail "the file just saved does not load: $(box_kind "$box")"
  if ((IN_STEP)) && ((score < 290)); then
    [[ "$(caption_level "$(title)")" == "$level" ]] || fail "caption '$(title)' after loading level $level back"
  fi
  cmp -s "$path" "$WORK/last-saved.savl" || fail "loading changed the file $path"
}

load_saved() {
  ((${#SAVED[@]})) || { log "no saved game yet to load"; return; }
  local path
  draw ${#SAVED[@]}; path=${SAVED[$DRAWN]}
  log "load saved '${path#"$SAVES/"}' (level $(line_of "$path" 3), score $(line_of "$path" 2))"
  load_game "$path"
  local box
  box=$(await 2 error_box)
  [[ -z "$box" ]] || fail "a saved game does not load: $(box_kind "$box")"
  local caption
  caption=$(title)
  [[ "$(caption_level "$caption")" == "$(line_of "$path" 3)" && "$(caption_score "$caption")" == "$(line_of "$path" 2)" ]] \
    && IN_STEP=1 || IN_STEP=0
}

load_bad() {
  local entry path kind
  draw ${#BAD_FILES[@]}; entry=${BAD_FILES[$DRAWN]}
  path=${entry% *}; kind=${entry##* }
  log "load bad '${path#"$FILES/"}', expecting '$kind'"
  load_game "$path"
  expect_box "$kind"
}

# Names the file dialog itself keeps: it goes into a folder, and refuses a
# name longer than the file system allows. It stays open; Escape closes it.
load_refused() {
  local path
  draw 2
  if ((DRAWN == 0)); then path="$FILES/folder.savl"; else path="$FILES/$LONG_NAME.savl"; fi
  log "load '${path#"$FILES/"}': the dialog keeps it, then Escape"
  keys alt+g r
  choose_file "$path"
  [[ -z "$(await 1 error_box)" ]] || fail "error box after choosing '${path#"$FILES/"}': $(box_kind "$(error_box)")"
  [[ -n "$(windows_of_type DIALOG '^Open$')" ]] || fail "the file dialog closed on '${path#"$FILES/"}'"
  keys Escape
  [[ -z "$(windows_of_type DIALOG '')" ]] || keys Escape
  [[ -z "$(windows_of_type DIALOG '')" ]] || fail "the file dialog did not close on Escape"
}

load_empty() {
  # Nothing to read is a game of zeros: no serpent, no heading, no error.
  log "load empty file"
  load_game "$FILES/empty.savl"
  [[ -z "$(await 2 error_box)" ]] || fail "error box after an empty file: $(box_kind "$(error_box)")"
  IN_STEP=0
}

# The game must run on from a loaded file: the caption shows the meal.
load_odd() {
  local level score form expect
  draw 9; level=$((DRAWN + 1))
  draw 30; score=$((DRAWN * 10))
  draw ${#ODD_FORMS[@]}; form=${ODD_FORMS[$DRAWN]}
  odd_file "$FILES/odd.savl" "$level" "$score" "$form"
  if ((score + 10 >= 300 && LEVEL_ADVANCE)); then
    # 300 points: the next level starts from 0, and may eat on its way up.
    expect="^Veltrix\(DirectX版\)    得分：(0|10)    第$((level + 1))关$"
  else
    expect="^Veltrix\(DirectX版\)    得分：($((score + 10))|$((score + 20)))    第${level}关$"
  fi
  log "load odd file ($form): level $level, score $score"
  load_game "$FILES/odd.savl"
  local box caption i
  box=$(await 1 error_box)
  [[ -z "$box" ]] || fail "error box after a valid file ($form): $(box_kind "$box")"
  front
  for i in $(seq 100); do
    caption=$(title)
    [[ "$caption" =~ $expect ]] && break
    sleep 0.1
  done
  [[ "$caption" =~ $expect ]] || fail "the loaded game did not run on: caption '$caption' (level advance $LEVEL_ADVANCE)"
  log "  ran on: '$caption'"
  IN_STEP=1
}

focus_away() {
  local how pause
  draw 3; how=$DRAWN
  draw 20; pause=$DRAWN
  log "focus to another window for $((pause * 5)) hundredths of a second, back by $([[ $how == 0 ]] && echo 'closing it' || echo 'activating the game')"
  xmessage -geometry +0+0 "soak $SEED" >/dev/null 2>&1 &
  local other=$! w
  w=$(await 10 bash -c "xdotool search --pid $other --onlyvisible --name '' 2>/dev/null | head -n1")
  [[ -n "$w" ]] || { kill "$other" 2>/dev/null; fail "the other window did not appear"; }
  timeout 10 xdotool windowactivate --sync "$w" >/dev/null 2>&1 || true
  draw 2
  ((DRAWN)) && xdotool key Up Left   # keys the game must not see
  sleep "$(printf '%d.%02d' $((pause * 5 / 100)) $((pause * 5 % 100)))"
  if ((how == 0)); then
    kill "$other"; wait "$other" 2>/dev/null || true
    front
  else
    front
    kill "$other"; wait "$other" 2>/dev/null || true
  fi
}

pause_a_while() {
  draw 30
  local pause
  pause=$(printf '%d.%d' $((DRAWN / 10)) $((DRAWN % 10)))
  log "wait $pause s"
  sleep "$pause"
}

# ---------------------------------------------------------------- the run

echo "soak: seed $SEED, $SECONDS_WANTED s, program $PROGRAM, log $LOG"
: >"$LOG"
RANDOM=$SEED
start_display
start_game
log "game started (pid $GAME_PID, display $DISPLAY)"

# The texts of the file errors, as the game shows them.
for entry in "$FILES/letters.savl numeric" "$FILES/missing.savl not-found" "$FILES/pipe.savl denied" \
             "$FILES/nowhere/game.savl bad-name"; do
  log "learn the box of '${entry##* }'"
  load_game "${entry% *}"
  learn_box "${entry##* }"
done
settle
new_game
settle

# Actions and their weights.
ACTION_TABLE=(
  "new_game 3" "steer 12" "sound 2" "level_advance 2" "about 2" "menu_escape 3" "save 4"
  "load_saved 3" "load_bad 4" "load_refused 1" "load_empty 1" "load_odd 3" "focus_away 2" "pause_a_while 3"
)
TOTAL=0
for entry in "${ACTION_TABLE[@]}"; do TOTAL=$((TOTAL + ${entry##* })); done

# The given seconds are the random play's; learning the boxes comes first.
END=$(($(date +%s) + SECONDS_WANTED))
LAST_PING=$(date +%s)
while (($(date +%s) < END)); do
  draw "$TOTAL"
  pick=$DRAWN
  for entry in "${ACTION_TABLE[@]}"; do
    weight=${entry##* }
    if ((pick < weight)); then action=${entry% *}; break; fi
    pick=$((pick - weight))
  done
  ACTIONS=$((ACTIONS + 1))
  "$action"
  settle
  # A game that stops answering is found within half a minute.
  if (($(date +%s) - LAST_PING > 30)); then
    log "ping"
    keys alt+a
    [[ -n "$(await 20 about_box)" ]] || fail "no About box within 20 s: the game does not answer"
    keys Return
    [[ -n "$(await 20 no_about_box)" ]] || fail "the About box did not close"
    settle
    LAST_PING=$(date +%s)
  fi
done

log "quit through the menu"
keys alt+q
for i in $(seq 300); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not quit within 30 s"
status=0
wait "$GAME_PID" || status=$?
grep -qE 'Sanitizer|runtime error:' "$WORK/game.log" && fail "sanitizer report at the end"
((status == 0)) || fail "the game ended with status $status"
log "the game quit cleanly"
VERDICT="soak: PASS seed $SEED, $ACTIONS actions in $SECONDS_WANTED s (log: $LOG)"
echo "$VERDICT"

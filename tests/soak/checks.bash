# The soak's checks: what must hold after each of the random player's
# actions. Sourced by soak.sh on top of tests/lib/window-test.bash.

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

# The game is still answering: the About box, which only its event loop
# can bring up, opens and closes again within the bound.
about_box() { timeout 10 xdotool search --all --pid "$GAME_PID" --onlyvisible --name '^关于$' 2>/dev/null | head -n1 || true; }
no_about_box() { [[ -z "$(about_box)" ]] && echo closed; }
still_answering() {
  keys alt+a
  [[ -n "$(await 20 about_box)" ]] || fail "no About box within 20 s: the game does not answer"
  keys Return
  [[ -n "$(await 20 no_about_box)" ]] || fail "the About box did not close"
}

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
    if [[ "$(differing "$WORK/box.png" "${BOX_PICTURE[$kind]}")" == 0 ]]; then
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
    [[ "$(differing "$WORK/box-$kind.png" "${BOX_PICTURE[$other]}")" != 0 ]] \
      || fail "the boxes for '$kind' and '$other' look the same"
  done
  BOX_PICTURE[$kind]="$WORK/box-$kind.png"
  log "  learnt the box for '$kind' ($(identify -format '%wx%h' "$WORK/box-$kind.png"))"
  dismiss_box "$box"
}

# The texts of the file errors, as the game shows them.
learn_boxes() {
  local entry
  for entry in "$FILES/letters.savl numeric" "$FILES/missing.savl not-found" "$FILES/pipe.savl denied" \
               "$FILES/nowhere/game.savl bad-name"; do
    log "learn the box of '${entry##* }'"
    load_game "${entry% *}"
    learn_box "${entry##* }"
  done
}

# ---------------------------------------------------------------- saved games

# A saved game as the game writes it: CR LF lines of signed decimals,
# seven values and then two per segment.
check_saved_format() {
  local path=$1 length lines
  lines=$(wc -l <"$path")
  length=$(saved_value "$path" 4)
  [[ "$length" =~ ^[0-9]+$ ]] || fail "saved length '$length' in $path"
  ((length > 200)) && length=200
  ((lines == 7 + 2 * length)) || fail "$path has $lines lines for a length of $length"
  grep -qvE $'^-?[0-9]+\r$' "$path" && fail "$path has a line that is not a CR LF decimal: $(grep -vE $'^-?[0-9]+\r$' "$path" | head -n1 | od -c | head -n2)"
  return 0
}

caption_level() { [[ "$1" =~ 第([0-9]+)关$ ]] && echo "${BASH_REMATCH[1]}"; }
caption_score() { [[ "$1" =~ 得分[:：]([0-9-]+) ]] && echo "${BASH_REMATCH[1]}"; }

# ---------------------------------------------------------------- the end

# Quit through the menu: the game ends within 30 s, cleanly, and the leak
# checker that runs as it ends reports nothing.
quits_cleanly() {
  keys alt+q
  await_end "$GAME_PID" 300 || fail "the game did not quit within 30 s"
  local status=0
  wait "$GAME_PID" || status=$?
  grep -qE 'Sanitizer|runtime error:' "$WORK/game.log" && fail "sanitizer report at the end"
  ((status == 0)) || fail "the game ended with status $status"
}

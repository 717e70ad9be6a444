# The soak's actions: what the random player does, each drawn from the
# seed and logged. Sourced by soak.sh after checks.bash.

# A number from 0 to N-1, drawn from the seed.
draw() { DRAWN=$((RANDOM % $1)); }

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
    hold_key "${pressed[0]}" "0.$((hold * 3))"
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
  choose_file "$SAVE_TITLE" "$SAVES/$name"
  sleep 0.5
  [[ -z "$(error_box)" ]] || fail "error box after saving to $path: $(box_kind "$(error_box)")"
  [[ -f "$path" ]] || fail "nothing saved at $path: $(ls -A "$SAVES")"
  check_saved_format "$path"
  level=$(saved_value "$path" 3)
  score=$(saved_value "$path" 2)
  cp "$path" "$WORK/last-saved.savl"
  log "  saved: level $level, score $score, length $(saved_value "$path" 4)"
  # A meal in the moment before the menu opened may be in the file but
  # not yet in the caption read before it.
  if ((IN_STEP)) && [[ "$(caption_level "$caption")" != "$level" ]]; then
    ((score == 0 && $(caption_score "$caption") >= 290)) \
      || fail "saved level $level but the caption showed '$caption'"
  fi
  [[ " ${SAVED[*]} " == *" $path "* ]] || SAVED+=("$path")
  # Loaded back at once: no box, and the game in play is the one saved.
  log "  load it back"
  load_game "$path"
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
  log "load saved '${path#"$SAVES/"}' (level $(saved_value "$path" 3), score $(saved_value "$path" 2))"
  load_game "$path"
  local box
  box=$(await 2 error_box)
  [[ -z "$box" ]] || fail "a saved game does not load: $(box_kind "$box")"
  local caption
  caption=$(title)
  [[ "$(caption_level "$caption")" == "$(saved_value "$path" 3)" && "$(caption_score "$caption")" == "$(saved_value "$path" 2)" ]] \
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
  load_game "$path"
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

# ---------------------------------------------------------------- the choice

# Actions and their weights.
ACTION_TABLE=(
  "new_game 3" "steer 12" "sound 2" "level_advance 2" "about 2" "menu_escape 3" "save 4"
  "load_saved 3" "load_bad 4" "load_refused 1" "load_empty 1" "load_odd 3" "focus_away 2" "pause_a_while 3"
)
TOTAL=0
for entry in "${ACTION_TABLE[@]}"; do TOTAL=$((TOTAL + ${entry##* })); done

# Draws the next action by its weight into ACTION.
draw_action() {
  local pick entry weight
  draw "$TOTAL"
  pick=$DRAWN
  for entry in "${ACTION_TABLE[@]}"; do
    weight=${entry##* }
    if ((pick < weight)); then ACTION=${entry% *}; break; fi
    pick=$((pick - weight))
  done
}

#!/usr/bin/env bash
# A key chosen in the Controls dialog steers by its place: W is given to
# "Left" under the US layout, kept in the settings file, and the key in W's
# place turns the serpent left under French and Russian layouts too, where
# it prints Z and Ц; the W of the French layout, elsewhere, does not. The
# next start steers by the kept choice.
source "$(dirname "$0")/common.bash"
start_display
start_game
mkdir -p "$WORK/saved"
SETTINGS=$WORK/config/veltrix/settings

# A slow game heading up in the middle of the field: a key held for a whole
# tick is seen whatever the moment it goes down. Saving pauses it.
printf '%s\r\n' 400 0 1 3 0 550 1 250 300 250 325 250 350 >"$WORK/up.savl"

# The dialog (in the game's Chinese under this locale) opens on "Left"; Add
# Key listens, W is pressed, OK closes it.
keys alt+g c
[[ -n "$(await 10 window_titled Controls 按键设置)" ]] || fail "the Controls dialog did not open"
keys alt+a w
import -window root "$WORK/controls.png"
cp "$WORK/controls.png" "${SMOKE_SHOT_DIR:-$WORK}/controls.png" 2>/dev/null || true
keys Return
[[ -n "$(await 10 no_window_titled Controls 按键设置)" ]] || fail "the Controls dialog did not close with Enter"
grep -qx 'left=ArrowLeft Numpad4 KeyH KeyW' "$SETTINGS" 2>/dev/null \
  || fail "the settings file does not keep W for left: $(cat "$SETTINGS" 2>/dev/null || echo missing)"

# Under LAYOUT, KEYSYM is held; the saved heading must then be HEADING
# (1 up, 3 left).
steer_case() {
  local layout=$1 keysym=$2 heading=$3 n=$4 got
  load_game "$WORK/up.savl"
  setxkbmap "$layout"
  hold_key "$keysym" 0.9
  setxkbmap us
  save_game "$WORK/saved/$n.savl"
  got=$(saved_value "$WORK/saved/$n.savl" 7)
  [[ "$got" == "$heading" ]] || fail "$keysym under $layout: heading $got, not $heading"
}
#          layout keysym       heading
steer_case us     w            3 us-w
steer_case fr     z            3 fr-z
steer_case ru     Cyrillic_tse 3 ru-tse
steer_case fr     w            1 fr-w
quit_game

# The next start reads the choice back.
start_game
steer_case us w 3 again-us-w
quit_game
echo "controls smoke test passed"

#!/usr/bin/env bash
# H, J, K and L steer by their place on the keyboard under any layout: with
# a Russian, Greek or Dvorak layout set on the X server, the keys where
# QWERTY has H J K L turn the serpent whatever letters they print, and a
# Latin letter elsewhere does not; P pauses there too. Loading and saving run
# under the US layout.
source "$(dirname "$0")/common.bash"
start_display
start_game
mkdir -p "$WORK/saved"

# A slow game heading up in the middle of the field: a key held for a whole
# tick is seen whatever the moment it goes down. Saving pauses it.
printf '%s\r\n' 400 0 1 3 0 550 1 250 300 250 325 250 350 >"$WORK/up.savl"

# The X keycode that KEYSYM sits on, first level, in the server's keymap.
keycode_of() {
  local keysym=$1 name
  xkbcomp -xkb "$DISPLAY" - 2>/dev/null | tr '\n' ' ' >"$WORK/keymap"
  name=$(grep -oE "key <[A-Z0-9]+> \{[^}]*\[ *$keysym *[],]" "$WORK/keymap" | grep -oE '<[A-Z0-9]+>' | head -n1 || true)
  [[ -n "$name" ]] || return 0
  grep -oE "$name = [0-9]+;" "$WORK/keymap" | grep -oE ' [0-9]+' | tr -d ' ' | head -n1
}

# Under LAYOUT, KEYSYM (on keycode PLACE, or on none) is held; the saved
# heading must then be HEADING (1 up, 2 down, 3 left, 4 right). Each layout
# starts from the game heading up, and each turn is across the last heading.
#       layout          keysym        place heading
cases=(
  "ru               Cyrillic_er     43    3"
  "ru               Cyrillic_o      44    2"
  "ru               Cyrillic_de     46    4"
  "ru               Cyrillic_el     45    1"
  "ru               h               none  1"
  "gr               Greek_eta       43    3"
  "gr               Greek_xi        44    2"
  "gr               Greek_lamda     46    4"
  "gr               Greek_kappa     45    1"
  "us(dvorak)       d               43    3"
  "us(dvorak)       h               44    2"
)
previous="" n=0
for case in "${cases[@]}"; do
  read -r layout keysym place heading <<<"$case"
  what="$keysym under $layout"
  [[ "$layout" == "$previous" ]] || load_game "$WORK/up.savl"
  previous=$layout
  if [[ "$layout" =~ ^(.*)\((.*)\)$ ]]; then
    setxkbmap "${BASH_REMATCH[1]}" -variant "${BASH_REMATCH[2]}"
  else
    setxkbmap "$layout"
  fi
  code=$(keycode_of "$keysym")
  [[ "${code:-none}" == "$place" ]] || fail "$what sits on keycode ${code:-none}, not $place"
  # A keysym on no key is sent by xdotool from a spare keycode it maps.
  hold_key "$keysym" 0.9
  setxkbmap us
  n=$((n + 1))
  save_game "$WORK/saved/turn-$n.savl"
  got=$(saved_value "$WORK/saved/turn-$n.savl" 7)
  [[ "$got" == "$heading" ]] || fail "$what: heading $got, not $heading"
done

# The pause key P counts under a Russian layout too, where it prints з.
load_game "$WORK/up.savl"
setxkbmap ru
keys Cyrillic_ze
shot_drawing_area "$WORK/paused.png"
sleep 1
shot_drawing_area "$WORK/still-paused.png"
[[ "$(differing "$WORK/paused.png" "$WORK/still-paused.png")" == 0 ]] \
  || fail "Cyrillic_ze under ru did not pause the game"
keys Cyrillic_ze
sleep 1
shot_drawing_area "$WORK/resumed.png"
[[ "$(differing "$WORK/paused.png" "$WORK/resumed.png")" != 0 ]] \
  || fail "Cyrillic_ze under ru did not resume the game"
setxkbmap us

quit_game
echo "layouts smoke test passed"

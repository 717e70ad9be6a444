#!/usr/bin/env bash
# Keys chosen by the player on Windows, under Wine in a scratch prefix with
# its own X server, from the portable zip: a settings file in
# %APPDATA%\Veltrix that gives W to "Left" turns the serpent left, where
# without the choice W does nothing (read from saved games); a damaged
# settings file is set aside with one message and the default keys steer.
#
#   controls.sh PACKAGE_FOLDER VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/window-test.bash"
source "$here/../lib/wine-test.bash"
start_portable_test wincontrols "$1" "$2"
setxkbmap us
game=$WORK/unpacked/Veltrix/veltrix.exe
[[ -f $game ]] || fail "no veltrix.exe in the zip"
appdata=$(unix_path "$(expand %APPDATA%)")
[[ -n $appdata ]] || fail "no %APPDATA% in the prefix"
unreachable_table "$appdata/Veltrix/scores"
settings=$appdata/Veltrix/settings

# A slow game heading up from the bottom of the field; saving pauses it.
# Saves of the portable game go beside it.
printf '%s\r\n' 400 0 1 3 0 0 1 250 500 250 525 250 550 >"$WORK/up.savl"
saves=$WORK/unpacked/Veltrix/saves
window_of_game() { xdotool search --onlyvisible --name 'Veltrix \(' 2>/dev/null | head -n1 || true; }

# Plays the file, holds KEY over two ticks, saves as NAME and prints the
# saved heading (1 up, 3 left). With EXPECT_BOX set, a message box comes
# before the game and is answered.
heading_after_holding() {
  local key=$1 name=$2 window box
  (cd "$WORK" && exec timeout -k 5 120 env -u LANG -u LANGUAGE -u LC_MESSAGES "${LOCALE_ENV[@]}" \
     SDL_AUDIODRIVER=dummy wine "$game" 'up.savl') >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  window=$(await 40 window_of_game)
  [[ -n $window ]] || fail "no game window"
  if [[ -n "${EXPECT_BOX:-}" ]]; then
    box=$(await 30 window_titled Veltrix)
    [[ -n $box ]] || fail "no message box about the damaged settings"
    xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
    sleep 0.3
    keys Return
  fi
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  sleep 0.5
  hold_key "$key" 0.9
  save_game "$name" "$saves/$name.savl" >&2
  saved_value "$saves/$name.savl" 7
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=""
  timeout 30 wineserver -w >/dev/null 2>&1 || true
}

mkdir -p "$appdata/Veltrix"
got=$(heading_after_holding w plain-w)
[[ $got == 1 ]] || fail "W steered without being chosen: heading $got"
echo "without a choice, W does not steer"

printf '%s\n' 'veltrix-settings 1' 'left=ArrowLeft Numpad4 KeyH KeyW' 'right=ArrowRight Numpad6 KeyL' \
  'up=ArrowUp Numpad8 KeyK' 'down=ArrowDown Numpad2 KeyJ' 'pause=letter:P KeyP Pause' >"$settings"
got=$(heading_after_holding w chosen-w)
[[ $got == 3 ]] || fail "W chosen for left in %APPDATA%\\Veltrix\\settings did not turn the serpent: heading $got"
echo "W chosen in %APPDATA%\\Veltrix\\settings turns the serpent left"

printf 'garbage\n' >"$settings"
got=$(EXPECT_BOX=1 heading_after_holding h default-h)
[[ $got == 3 ]] || fail "after damaged settings the default H did not turn the serpent: heading $got"
aside=$(ls "$appdata/Veltrix" | grep -c '^settings\.damaged-' || true)
[[ $aside == 1 ]] || fail "the damaged settings were not set aside: $(ls "$appdata/Veltrix" | tr '\n' ' ')"
[[ ! -e $settings ]] || fail "the damaged settings file is still in place"
echo "damaged settings were set aside with a message, and the default keys steer"
echo "the Windows keys pass"

#!/usr/bin/env bash
# Keys chosen by the player on Windows, under Wine in a scratch prefix with
# its own X server, from the portable zip: a settings file in
# %APPDATA%\Veltrix that gives W to "Left" turns the serpent left onto the
# food beside its head, where without the choice W does nothing; a damaged
# settings file is set aside with one message and the default keys steer.
#
#   controls.sh PACKAGE_FOLDER VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/window-test.bash"
source "$here/../lib/wine-test.bash"
package_folder=$1 version=$2
zip_file=$package_folder/Veltrix-$version-windows-x64.zip
[[ -f $zip_file ]] || { echo "FAIL: no $zip_file: run tools/windows/package.sh first" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/veltrix-wincontrols.XXXXXX")
export WINEPREFIX=$WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
GAME_PID=""
trap wine_test_cleanup EXIT
on_failure() {
  local id
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null || true); do
    echo "  window $id '$(xdotool getwindowname "$id" 2>/dev/null || true)'" >&2
  done
  [[ -s $WORK/game.log ]] && tail -n 20 "$WORK/game.log" >&2
  return 0
}

# English: the caption is matched as the English player sees it.
locale_settings en_US "$WORK"
LOCALE_ENV=("${LOCALE_SETTINGS[@]}" LC_ALL=en_US.UTF-8)
wine_run() { timeout -k 5 30 env -u LANG -u LANGUAGE -u LC_MESSAGES "${LOCALE_ENV[@]}" wine "$@"; }
display_start "$WORK" || fail "no X server"
setxkbmap us
timeout -k 5 180 env "${LOCALE_ENV[@]}" wine wineboot -i >"$WORK/wineboot.log" 2>&1 \
  || fail "wineboot could not make the prefix: $(tail -n 3 "$WORK/wineboot.log")"
unzip -q "$zip_file" -d "$WORK/unpacked"
game=$WORK/unpacked/Veltrix/veltrix.exe
[[ -f $game ]] || fail "no veltrix.exe in the zip"
appdata=$(unix_path "$(expand %APPDATA%)")
[[ -n $appdata ]] || fail "no %APPDATA% in the prefix"
unreachable_table "$appdata/Veltrix/scores"
settings=$appdata/Veltrix/settings

# A slow game heading up, the food just left of its head: a turn left eats
# it at the next tick (the caption goes from 40 to 50 points); going on up
# eats nothing.
printf '%s\r\n' 400 40 2 3 225 300 1 250 300 250 325 250 350 >"$WORK/beside.savl"
window_of_game() { xdotool search --onlyvisible --name 'Veltrix \(' 2>/dev/null | head -n1 || true; }
points() { xdotool getwindowname "$1" 2>/dev/null | grep -oE 'Score: [0-9]+' | grep -oE '[0-9]+' || true; }

# Plays the file, holds KEY over a tick and prints the points after it.
points_after_holding() {
  local key=$1 window
  (cd "$WORK" && exec timeout -k 5 120 env -u LANG -u LANGUAGE -u LC_MESSAGES "${LOCALE_ENV[@]}" \
     SDL_AUDIODRIVER=dummy wine "$game" 'beside.savl') >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  window=$(await 40 window_of_game)
  [[ -n $window ]] || fail "no game window"
  # A message box about the settings comes before the game.
  if [[ -n "${EXPECT_BOX:-}" ]]; then
    box=$(await 30 window_titled Veltrix)
    [[ -n $box ]] || fail "no message box about the damaged settings"
    xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
    sleep 0.3
    keys Return
  fi
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  sleep 0.3
  hold_key "$key" 0.9
  points "$window"
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=""
  timeout 30 wineserver -w >/dev/null 2>&1 || true
}

mkdir -p "$appdata/Veltrix"
got=$(points_after_holding w)
[[ $got == 40 ]] || fail "W steered without being chosen: $got points"
echo "without a choice, W does not steer"

printf '%s\n' 'veltrix-settings 1' 'left=ArrowLeft Numpad4 KeyH KeyW' 'right=ArrowRight Numpad6 KeyL' \
  'up=ArrowUp Numpad8 KeyK' 'down=ArrowDown Numpad2 KeyJ' 'pause=letter:P KeyP Pause' >"$settings"
got=$(points_after_holding w)
[[ $got == 50 ]] || fail "W chosen for left in %APPDATA%\\Veltrix\\settings did not turn the serpent: $got points"
echo "W chosen in %APPDATA%\\Veltrix\\settings turns the serpent left"

printf 'garbage\n' >"$settings"
got=$(EXPECT_BOX=1 points_after_holding h)
[[ $got == 50 ]] || fail "after damaged settings the default H did not turn the serpent: $got points"
aside=$(ls "$appdata/Veltrix" | grep -c '^settings\.damaged-' || true)
[[ $aside == 1 ]] || fail "the damaged settings were not set aside: $(ls "$appdata/Veltrix" | tr '\n' ' ')"
[[ ! -e $settings ]] || fail "the damaged settings file is still in place"
echo "damaged settings were set aside with a message, and the default keys steer"
echo "the Windows keys pass"

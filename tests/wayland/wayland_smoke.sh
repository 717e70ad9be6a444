#!/usr/bin/env bash
# The real program on Wayland, in a headless sway with XWayland switched off:
# the game must choose Qt's wayland platform by itself (an X server is there
# too, as on a desktop), show a native window of 502 x 576 plus the menu bar
# with the same menu and caption as on X11, draw a new game to its end, draw
# the frames of a running game, turn the serpent with the keys, and go full
# screen and back.
#   wayland_smoke.sh <build/veltrix>
# sway refuses to run as root: as root, sway and the game run as the user
# nobody, with a home and runtime folder of its own in a scratch folder.
set -euo pipefail
source "$(dirname "$0")/../lib/window-test.bash"
PROGRAM=$(readlink -f "$1")
ASSETS=$(cd "$(dirname "$0")/../../assets" && pwd)
APP_ID=org.veltrix_game.Veltrix
WORK=$(mktemp -d)
chmod 755 "$WORK"
LOGS=$WORK/logs
mkdir "$LOGS"
passed=0

cleanup() {
  stop_started
  if ((passed)); then rm -rf "$WORK"; else echo "logs kept in $LOGS" >&2; fi
}
trap cleanup EXIT

on_failure() {
  local log
  for log in sway.log game.log x11-game.log; do
    [[ -s "$LOGS/$log" ]] && { echo "--- last lines of $log" >&2; tail -n 20 "$LOGS/$log" >&2; }
  done
  return 0
}

# The player: nobody when run as root, else the caller. Everything the
# player runs gets a clean environment with its own home and runtime folder.
PLAYER_HOME=$WORK/home
RUNTIME=$WORK/runtime
mkdir -p "$PLAYER_HOME/saved" "$RUNTIME"
chmod 700 "$RUNTIME"
if ((EUID == 0)); then
  chown -R nobody: "$PLAYER_HOME" "$RUNTIME"
  player=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups --reset-env)
else
  player=()
fi
player+=(env -i PATH="$PATH" HOME="$PLAYER_HOME" XDG_RUNTIME_DIR="$RUNTIME")
as_player() { "${player[@]}" "$@"; }
as_player test -x "$WORK" || fail "the player cannot reach $WORK: set TMPDIR to a folder every user may enter"

# The program and its sounds, where the player can reach them whatever the
# permissions of the build folder.
GAME_DIR=$WORK/game
mkdir -p "$GAME_DIR"
cp "$PROGRAM" "$GAME_DIR/veltrix"
cp -r "$(dirname "$PROGRAM")/sounds" "$GAME_DIR/" 2>/dev/null || true
chmod -R a+rX "$GAME_DIR"

# --- The X11 reference: caption, window size and menu bar of the same program.
display_start "$LOGS" || fail "no X display for the reference"
mkdir -m 700 "$WORK/x11-runtime"
(cd "$GAME_DIR" && exec env -i PATH="$PATH" HOME="$WORK" XDG_RUNTIME_DIR="$WORK/x11-runtime" DISPLAY="$DISPLAY" LANG=zh_CN.UTF-8 \
   QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy ./veltrix) >"$LOGS/x11-game.log" 2>&1 &
x11_pid=$!
PIDS+=("$x11_pid")
await_window "$x11_pid" . "$LOGS/x11-game.log"
x11_window=$WINDOW
sleep 0.2
X11_TITLE=$(xdotool getwindowname "$x11_window")
eval "$(xdotool getwindowgeometry --shell "$x11_window" | grep -E '^(WIDTH|HEIGHT)=')"
X11_HEIGHT=$HEIGHT
timeout 20 import -window "$x11_window" "$LOGS/x11.png" || fail "no screenshot of the X11 window"
MENU_HEIGHT=$((X11_HEIGHT - 576))
((WIDTH == 502 && MENU_HEIGHT > 0)) || fail "the X11 reference window is ${WIDTH}x$X11_HEIGHT"
convert "$LOGS/x11.png" -crop "502x$MENU_HEIGHT+0+0" +repage "$LOGS/x11-menu.png"
kill "$x11_pid"

# --- The compositor: headless, drawn by the CPU, no input devices, no seat.
cat >"$WORK/sway.conf" <<'EOF'
# Nothing may go through XWayland; no bar.
xwayland disable
output HEADLESS-1 resolution 1280x1024 position 0 0
EOF
chmod 644 "$WORK/sway.conf"
# Started with exec, here and below, so that $! is the program's own id.
(exec "${player[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
   sway -c "$WORK/sway.conf") >"$LOGS/sway.log" 2>&1 &
SWAY_PID=$!
PIDS+=("$SWAY_PID")
WAYLAND=""
SWAYSOCK=""
for _ in $(seq 100); do
  kill -0 "$SWAY_PID" 2>/dev/null || fail "sway ended at its start"
  WAYLAND=$(cd "$RUNTIME" && ls -d wayland-[0-9]* 2>/dev/null | grep -v '\.lock$' | head -n1 || true)
  SWAYSOCK=$(ls "$RUNTIME"/sway-ipc.*.sock 2>/dev/null | head -n1 || true)
  [[ -n "$WAYLAND" && -n "$SWAYSOCK" ]] && break
  sleep 0.1
done
[[ -n "$WAYLAND" && -n "$SWAYSOCK" ]] || fail "sway made no display"

# Runs a client of the compositor as the player, within a time limit.
on_sway() { as_player WAYLAND_DISPLAY="$WAYLAND" SWAYSOCK="$SWAYSOCK" timeout 20 "$@"; }
on_sway swaymsg -t get_version >/dev/null || fail "sway does not answer"

# A keyboard that stays, as a desktop's does: each wtype brings its own and
# takes it away again when it ends, and a seat without a keyboard closes
# the open menu.
(exec "${player[@]}" WAYLAND_DISPLAY="$WAYLAND" wtype -s 600000) >"$LOGS/keyboard.log" 2>&1 &
PIDS+=($!)
sleep 0.3

# --- The game, with an X server at hand as in a desktop session; Qt chooses
# the platform itself.
(cd "$GAME_DIR" && exec "${player[@]}" WAYLAND_DISPLAY="$WAYLAND" DISPLAY="$DISPLAY" XDG_SESSION_TYPE=wayland LANG=zh_CN.UTF-8 \
   SDL_AUDIODRIVER=dummy ./veltrix) >"$LOGS/game.log" 2>&1 &
GAME_PID=$!
PIDS+=("$GAME_PID")

# The windows of the game on the compositor, one JSON object a line.
game_windows() {
  on_sway swaymsg -r -t get_tree | jq -c --argjson pid "$GAME_PID" '.. | objects | select(.pid? == $pid)'
}
game_running() { still_running "$GAME_PID" "the game" "$LOGS/game.log"; }

window=""
for _ in $(seq 100); do
  game_running
  window=$(game_windows | head -n1)
  [[ -n "$window" ]] && break
  sleep 0.1
done
[[ -n "$window" ]] || fail "no window of the game on the compositor (did it go to X11?)"
sleep 0.5
window=$(game_windows | head -n1)
field() { jq -r "$1" <<<"$window"; }
MAIN_ID=$(field .id)

[[ "$(field .shell)" == xdg_shell ]] || fail "the window is not native: shell $(field .shell)"
[[ "$(field .app_id)" == "$APP_ID" ]] || fail "app id $(field .app_id), not $APP_ID: no icon from the menu entry"
[[ "$(field .border)" != csd ]] || fail "the window draws its own decorations though sway offers them"
[[ "$(field .name)" == "$X11_TITLE" ]] || fail "caption '$(field .name)', on X11 '$X11_TITLE'"
size="$(field .geometry.width)x$(field .geometry.height)"
[[ "$size" == "502x$X11_HEIGHT" ]] || fail "window of $size, on X11 502x$X11_HEIGHT"
[[ "$(field '"\(.window_rect.width)x\(.window_rect.height)"')" == "$size" ]] \
  || fail "sway gives the window $(field .window_rect) for its size $size"
GEOMETRY="$(field '"\(.rect.x + .window_rect.x),\(.rect.y + .window_rect.y) \(.window_rect.width)x\(.window_rect.height)"')"

# Screenshot of the game window's contents.
shot() { game_running; on_sway grim -t ppm -g "$GEOMETRY" - >"$1" || fail "no screenshot"; }
# Screenshot of the drawing area only.
shot_field() { shot "$WORK/window.ppm"; convert "$WORK/window.ppm" -crop "502x576+0+$MENU_HEIGHT" +repage "$1"; }

# Before any game: the menu bar over a black drawing area, the menu bar
# drawn as on X11 (the same Chinese texts in the same fonts).
shot "$LOGS/start.ppm"
convert "$LOGS/start.ppm" -crop "502x576+0+$MENU_HEIGHT" +repage "$WORK/field.png"
[[ "$(brightest "$WORK/field.png")" == 0 ]] \
  || fail "the drawing area is not black before the first game"
convert "$LOGS/start.ppm" -crop "502x$MENU_HEIGHT+0+0" +repage "$LOGS/menu.png"
ink=$(dark_pixels "$LOGS/menu.png")
((ink > 100)) || fail "the menu bar shows no texts ($ink dark pixels)"
[[ "$(differing -fuzz 10% "$LOGS/menu.png" "$LOGS/x11-menu.png")" == 0 ]] \
  || fail "the menu bar differs from X11's: $LOGS/menu.png, $LOGS/x11-menu.png"

# Keys as a player types them, into the focused window.
keys() { on_sway wtype "$@" || fail "wtype $*"; sleep 0.3; }
menu() { keys -M alt g -m alt -s 300 "$1"; }

# A new game from the Game menu: heading up from (100, 400) the serpent
# leaves the field on the 17th tick; the game-over picture shows the red
# text, the food tile at (250, 350) and the serpent's column empty.
menu n
await_game_over shot_field "$WORK/over.png" 40 0.25 \
  || fail "a new game did not end in the game-over picture ($RED red pixels)"
[[ "$(differing_pixels "$WORK/over.png" 25x25+250+350 "$ASSETS/food.png")" == 0 ]] || fail "no food tile after a new game"
convert "$ASSETS/background.png" -crop 25x150+100+0 +repage "$WORK/bg-column.png"
[[ "$(differing_pixels "$WORK/over.png" 25x150+100+0 "$WORK/bg-column.png")" == 0 ]] || fail "serpent tiles left after the game ended"

# Waits for a window of the game besides the main one to have the focus.
await_dialog() {
  local dialog=false
  for _ in $(seq 50); do
    dialog=$(game_windows | jq -s --argjson main "$MAIN_ID" 'length == 2 and any(.[]; .focused and .id != $main)')
    [[ "$dialog" == true ]] && break
    sleep 0.1
  done
  [[ "$dialog" == true ]] || fail "no $1 came up"
  sleep 0.3
}
# Waits for the main window to be the game's only one again.
await_dialog_closed() {
  for _ in $(seq 50); do
    [[ "$(game_windows | jq -s 'length')" == 1 ]] && break
    sleep 0.1
  done
  [[ "$(game_windows | jq -s 'length')" == 1 ]] || fail "the $1 stayed open"
  sleep 0.3
}
# The file dialog that a menu command opened: types PATH and confirms it.
choose_file() {
  await_dialog "file dialog"
  keys -s 100 "$1" -s 300 -k Return
  await_dialog_closed "file dialog"
}
load_game() { menu r; choose_file "$1"; }
save_game() { menu s; choose_file "$1"; [[ -f "$1" ]] || fail "nothing saved at $1"; }

# A slow game heading up in the middle of the field, readable by the player.
slow=$PLAYER_HOME/slow.savl
printf '%s\r\n' 400 0 1 3 0 550 1 250 300 250 325 250 350 >"$slow"
chmod 644 "$slow"

# A running game draws its frames: the picture changes again and again as
# the serpent moves (the first change may be the loaded game showing).
load_game "$slow"
shot_field "$WORK/frame-before.png"
changes=0
for _ in $(seq 30); do
  shot_field "$WORK/frame.png"
  if [[ "$(differing "$WORK/frame-before.png" "$WORK/frame.png")" != 0 ]]; then
    changes=$((changes + 1))
    ((changes == 2)) && break
    mv "$WORK/frame.png" "$WORK/frame-before.png"
  fi
  sleep 0.2
done
((changes == 2)) || fail "the running game drew no new frames"

# Each kind of key for Left turns the serpent: held for a whole tick, the
# turn is read from a saved game. H, J, K and L count by their place, and
# wtype's keyboard puts every letter on a key of its own choosing, so H's
# place cannot be pressed from here; smoke.layouts presses it on X11, whose
# key codes Qt reports the same way on Wayland.
for key in Left KP_4; do
  load_game "$slow"
  keys -P "$key" -s 900 -p "$key"
  saved=$PLAYER_HOME/saved/turn-$key.savl
  save_game "$saved"
  [[ "$(saved_value "$saved" 7)" == 3 ]] || fail "$key did not turn the serpent left: heading $(saved_value "$saved" 7)"
  (($(saved_value "$saved" 8) < 250)) || fail "$key: the head did not move left"
done

# The About box opens from the menu bar at its size on X11; Escape leaves
# it open, Return on its focused button closes it.
keys -M alt a -m alt
await_dialog "About box"
about=$(game_windows | jq -r --argjson main "$MAIN_ID" 'select(.id != $main) | "\(.geometry.width)x\(.geometry.height)"')
[[ "$about" == 302x257 ]] || fail "About box of $about"
keys -k Escape
sleep 0.5
[[ "$(game_windows | jq -s 'length')" == 2 ]] || fail "Escape closed the About box"
keys -k Return
await_dialog_closed "About box"

# Full screen: F11 asks the compositor, which shows the window full screen
# over the whole output with the paused field at 1x in the middle of the
# area below the menu bar, as in the window; Escape gives the window back
# at its size.
load_game "$slow"
keys p
shot_field "$WORK/paused.png"
main_window() { game_windows | jq -c --argjson main "$MAIN_ID" 'select(.id == $main)'; }
# Prints "yes" once the main window's FIELD (a jq filter) is VALUE.
main_window_has() { [[ "$(main_window | jq -r "$1")" == "$2" ]] && echo yes; }
keys -k F11
[[ -n "$(await 5 main_window_has '"\(.fullscreen_mode) \(.rect.width)x\(.rect.height)"' "1 1280x1024")" ]] \
  || fail "F11 did not make the window full screen: $(main_window | jq -c '{fullscreen_mode, rect}')"
sleep 0.5
game_running
on_sway grim -t ppm - >"$LOGS/full-screen.ppm" || fail "no screenshot of the output"
field_top=$((MENU_HEIGHT + (1024 - MENU_HEIGHT - 576) / 2))
[[ "$(differing_pixels "$LOGS/full-screen.ppm" "502x576+389+$field_top" "$WORK/paused.png")" == 0 ]] \
  || fail "the full-screen field is not the window's, centred below the menu bar: $LOGS/full-screen.ppm"
keys -k Escape
[[ -n "$(await 5 main_window_has '"\(.fullscreen_mode) \(.geometry.width)x\(.geometry.height)"' "0 $size")" ]] \
  || fail "Escape did not give the window back at $size: $(main_window | jq -c '{fullscreen_mode, geometry}')"

# Quit from the menu bar: the program ends cleanly.
keys -M alt q -m alt
await_end "$GAME_PID" 50 || fail "the game did not close from the menu"
wait "$GAME_PID" || fail "the game ended with an error"

# Nothing the game did drew a warning from Qt's Wayland side.
if grep -iE 'qt\.|wayland|^Q[A-Za-z]+:' "$LOGS/game.log" >&2; then
  fail "warnings on Wayland"
fi
passed=1
echo "wayland smoke test passed"

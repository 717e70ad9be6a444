#!/usr/bin/env bash
# The program started with a command line, as a player or a file manager
# starts it: --help, --version and mistakes answered without a display; a
# saved game named in any of the ways a path comes (absolute, relative,
# Chinese with spaces, file:// URI, through the installed start command)
# loaded at start; a file that cannot be loaded reported in the error box
# with the window up and no game.
source "$(dirname "$0")/common.bash"

# --------------------------------------------------------- without a display
# Runs the program with no display at all and the locale VAR=value; sets
# OUT, ERR and CODE.
answer() {
  local locale=$1
  shift
  CODE=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES -u LANG LANGUAGE= "$locale" \
    "$PROGRAM" "$@" >"$WORK/out" 2>"$WORK/err" || CODE=$?
  OUT=$(cat "$WORK/out") ERR=$(cat "$WORK/err")
}

# locale | arguments | exit status | pattern of standard output | pattern of standard error
while IFS='|' read -r locale arguments code out err; do
  read -ra words <<<"$arguments"
  answer "$locale" "${words[@]}"
  what="'veltrix $arguments' under $locale"
  [[ $CODE == "$code" ]] || fail "$what ended with $CODE, not $code: $OUT $ERR"
  [[ $OUT =~ $out ]] || fail "$what printed '$OUT'"
  [[ $ERR =~ $err ]] || fail "$what said on standard error '$ERR'"
done <<'CASES'
LC_ALL=C.UTF-8|--help|0|^用法：veltrix .*--version|^$
LC_ALL=en_US.UTF-8|--help|0|^Usage: veltrix .*--version  show the version and exit$|^$
LC_ALL=en_US.UTF-8|-platform offscreen -h|0|^Usage: veltrix|^$
LC_ALL=en_US.UTF-8|--version|0|^Veltrix [0-9]+\.[0-9]+$|^$
LC_ALL=en_US.UTF-8|--frobnicate game.savl|2|^$|^veltrix: unknown option “--frobnicate” \(see veltrix --help\)$
LC_ALL=C.UTF-8|--frobnicate|2|^$|^veltrix：无法识别的选项“--frobnicate”
LC_ALL=en_US.UTF-8|one.savl two.savl|2|^$|^veltrix: only one saved game can be loaded; “two.savl” is one
CASES

# ------------------------------------------------------------ with a display
start_display
on_failure() { cat "$WORK/game.log" >&2; }

# A serpent heading up with the food just ahead of its head: the first
# tick eats it, which writes the running caption with the file's score
# plus 10 and its level.
eats_at_once() {
  mkdir -p "$(dirname "$1")"
  printf '%s\r\n' 100 40 2 3 250 350 1 250 375 250 400 250 425 >"$1"
}
EATEN='Veltrix(DirectX版)    得分：50    第2关'
START='Veltrix(多媒体版)    得分:0    第1关'

# Starts COMMAND... from FOLDER, the player's data in the scratch folder.
start_from() {
  local folder=$1
  shift
  [[ -e "$WORK/data/veltrix/scores" ]] || unreachable_table "$WORK/data/veltrix/scores"
  (cd "$folder" && exec env -u LC_ALL -u LC_MESSAGES -u LANG LANGUAGE= LC_ALL=C.UTF-8 \
     QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config" "$@") >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  PIDS+=($GAME_PID)
  await_game_window
}

caption_is() { [[ "$(title)" == "$1" ]] && echo yes; }

# Ends the game started last and waits for it.
close_game() {
  quit_game
  PIDS=()
}

folder="$WORK/我的 存档"
eats_at_once "$folder/一局 游戏.savl"
# PATH as a file:// URI, every byte outside the unreserved ones
# percent-encoded, as file managers pass it.
file_uri() {
  local LC_ALL=C path=$1 uri=file:// i byte
  for ((i = 0; i < ${#path}; i++)); do
    byte=${path:i:1}
    case $byte in
      [A-Za-z0-9/._~-]) uri+=$byte ;;
      *) uri+=$(printf '%%%02X' "'$byte") ;;
    esac
  done
  echo "$uri"
}
uri=$(file_uri "$folder/一局 游戏.savl")

# how | folder started from | the file as named
while IFS='|' read -r how from named; do
  start_from "$from" "$PROGRAM" "$named"
  [[ -n "$(await 5 caption_is "$EATEN")" ]] || fail "$how: the file's game did not run: caption '$(title)'"
  close_game
done <<CASES
file URI|/|$uri
absolute, started elsewhere|/|$folder/一局 游戏.savl
relative, from its folder|$folder|一局 游戏.savl
relative, upward|$folder/..|./我的 存档/../我的 存档/一局 游戏.savl
CASES

# Through the installed start command, which changes folder before it
# starts the program: the relative path still names the file, and the game
# runs where a normal start runs it, beside its sounds.
cmake --install "$BUILD_DIR" --prefix "$WORK/installed" >"$WORK/install.log" 2>&1 \
  || { cat "$WORK/install.log" >&2; fail "could not install"; }
start_from "$folder" "$WORK/installed/games/veltrix" "一局 游戏.savl"
[[ -n "$(await 5 caption_is "$EATEN")" ]] || fail "installed: the file's game did not run: caption '$(title)'"
started_in=$(readlink "/proc/$GAME_PID/cwd")
[[ -f "$started_in/sounds/eat.wav" ]] || fail "installed: the game runs in '$started_in', away from its sounds"
close_game

# A file that cannot be loaded: the error box over the window, which stays
# up with no game, as at a normal start.
printf '100\r\nten\r\n' >"$folder/letters.savl"
for named in "$folder/letters.savl" "$folder/missing.savl"; do
  start_from / "$PROGRAM" "$named"
  [[ -n "$(await 5 window_titled Veltrix)" ]] || fail "no error box for $named"
  [[ "$(title)" == "$START" ]] || fail "the window shows '$(title)' beside the error box for $named"
  xdotool windowactivate --sync "$(window_titled Veltrix)" >/dev/null 2>&1 || true
  keys Return
  [[ -n "$(await 3 no_window_titled Veltrix)" ]] || fail "the error box for $named did not close"
  sleep 0.5
  [[ "$(title)" == "$START" ]] || fail "a game runs after $named failed: '$(title)'"
  xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
  close_game
done

echo "command line smoke test passed"

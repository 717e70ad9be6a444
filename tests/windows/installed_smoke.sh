#!/usr/bin/env bash
# The Windows game as a Chinese player gets it, under Wine in a scratch
# prefix with its own X server: installed silently, started as its
# Start-menu shortcut starts it, its caption and Chinese menu, the start
# effect through SDL's disk audio, all four arrow keys, a save under a
# Chinese name in the player's saves folder loaded back, full screen and
# back, the About box, and the silent uninstall, which leaves the saves.
#
#   installed_smoke.sh INSTALLER.exe
#   installed_smoke.sh --folder DIR    (an unpacked portable folder, run
#                                       from a copy without installing)
#
# On failure it says what it saw and keeps a screenshot in SMOKE_SHOT_DIR
# (or a folder it names).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/window-test.bash"
source "$here/../lib/wine-test.bash"

usage() { echo "usage: $0 INSTALLER.exe | --folder DIR" >&2; exit 2; }
MODE=installer
case ${1:-} in
  --folder) MODE=folder; [[ $# == 2 && -d $2 ]] || usage; SOURCE=$(cd "$2" && pwd) ;;
  ''|-*) usage ;;
  *)
    [[ $# == 1 ]] || usage
    if [[ ! -f $1 ]]; then
      echo "FAIL: no installer at $1: run tools/windows/package.sh first" >&2
      exit 1
    fi
    SOURCE=$(readlink -f "$1") ;;
esac

WORK=$(mktemp -d "${TMPDIR:-/tmp}/veltrix-winsmoke.XXXXXX")
export WINEPREFIX=$WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
WINDOW="" GAME_PID=""
LOCALE_ENV=()
# Qt's own dialogs follow the Chinese locale.
SAVE_TITLE=另存为 OPEN_TITLE=打开
TYPE_DELAY=60
# Dark pixels of the menu bar's texts: about 315, of which "(G)", "(A)" and
# "(Q)" make 145; so the Chinese words must be there too.
MENU_INK=230

trap wine_test_cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# What the screen showed: every visible window's title, the game's last
# words, and a screenshot kept past the clean-up.
show_what_was_seen() {
  local id keep
  [[ -n ${DISPLAY_XVFB_PID:-} ]] || return 0
  echo "visible windows:" >&2
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null || true); do
    echo "  $id '$(xdotool getwindowname "$id" 2>/dev/null || true)'" >&2
  done
  [[ -s $WORK/game.log ]] && { echo "the game's output:" >&2; tail -n 20 "$WORK/game.log" >&2; }
  keep=${SMOKE_SHOT_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/veltrix-winsmoke-failed.XXXXXX")}
  mkdir -p "$keep"
  timeout 20 import -window root "$keep/installed-smoke-failure.png" 2>/dev/null \
    && echo "screenshot: $keep/installed-smoke-failure.png" >&2
  [[ -f $WORK/menu.png ]] && cp "$WORK/menu.png" "$keep/installed-smoke-menu.png"
  return 0
}
on_failure() { show_what_was_seen; }

# A Wine program under the Chinese locale with a time limit in seconds: a
# Windows program that waits on a message box would otherwise wait for ever.
run_wine() {
  local limit=$1
  shift
  timeout -k 5 "$limit" env -u LANG -u LANGUAGE -u LC_MESSAGES "${LOCALE_ENV[@]}" wine "$@"
}

# The prefix's paths and variables, asked of Wine (tests/lib/wine-test.bash).
wine_run() { run_wine 30 "$@"; }

# The game's entry under the uninstall keys, as lines NAME<TAB>VALUE (the
# key itself as "Key").
uninstall_entry() {
  local root
  for root in 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
              'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
              'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall'; do
    run_wine 30 reg query "$root" /s 2>/dev/null | tr -d '\r' | iconv -f GB18030 -t UTF-8 -c || true
  done | awk '
    /^HKEY_/ { key = $0; next }
    /^    [^ ]/ {
      line = substr($0, 5); n = index(line, "    "); if (!n) next
      name = substr(line, 1, n - 1); rest = substr(line, n + 4)
      m = index(rest, "    "); value = m ? substr(rest, m + 4) : ""
      values[key, name] = value
      if (name == "DisplayName" && value ~ /Veltrix/ && !found) found = key
    }
    END {
      if (!found) exit
      print "Key\t" found
      for (pair in values) { split(pair, part, SUBSEP); if (part[1] == found) print part[2] "\t" values[pair] }
    }'
}
entry_value() { awk -F'\t' -v name="$2" '$1 == name { print $2; exit }' <<<"$1"; }

# The first file in DIR (not below it) whose name matches PATTERN in any case.
file_in() { find "$1" -maxdepth 1 -iname "$2" -print -quit 2>/dev/null || true; }

# Ink shapes in a picture that are the outline of a rectangle and nothing
# else, as GDI draws a glyph no font has, listed as WxH+X+Y.
hollow_boxes() {
  convert "$1" -colorspace gray -threshold 50% -negate \
    -define connected-components:verbose=true -connected-components 8 null: 2>/dev/null \
    | awk '$NF ~ /gray\(255\)|white/ {
        split($2, g, /[x+]/); w = g[1]; h = g[2]
        if (w >= 4 && h >= 6 && $4 == 2 * (w + h) - 4) print $2
      }' | tr '\n' ' '
}

# Saves the running game through the Game menu (储存进度) under NAME (no
# extension typed: the dialog adds it) and sets WAITED to its file in the
# saves folder.
save_as() {
  WAITED=$saves/$1.savl
  save_game "$1" "$WAITED"
}

# Holds KEY for three ticks.
turn() { hold_key "$1" 0.3; }

# The saved game FILE heads CODE after KEY, its head moved that way from X, Y.
check_turn() {
  local file=$1 key=$2 code=$3 x=$4 y=$5 heading head_x head_y
  heading=$(saved_value "$file" 7) head_x=$(saved_value "$file" 8) head_y=$(saved_value "$file" 9)
  [[ $heading == "$code" ]] || fail "$key did not turn the serpent: heading $heading, not $code ($(basename "$file"))"
  case $code in
    1) ((head_y < y)) ;;
    2) ((head_y > y)) ;;
    3) ((head_x < x)) ;;
    4) ((head_x > x)) ;;
  esac || fail "$key: the head went from ($x, $y) to ($head_x, $head_y)"
  echo "$key turned the serpent: heading $heading, head from ($x, $y) to ($head_x, $head_y)"
}

# ---------------------------------------------------------------- the prefix
locale_settings zh_CN "$WORK"
LOCALE_ENV=("${LOCALE_SETTINGS[@]}" LC_ALL=zh_CN.UTF-8)
display_start "$WORK" || fail "no X server"
run_wine 180 wineboot -i >"$WORK/wineboot.log" 2>&1 || fail "wineboot could not make the prefix: $(tail -n 3 "$WORK/wineboot.log")"
locale_name=$(run_wine 30 reg query 'HKCU\Control Panel\International' /v LocaleName 2>/dev/null | tr -d '\r' \
              | awk '$1 == "LocaleName" { print $3 }' || true)
[[ $locale_name == zh-CN ]] || fail "Wine did not take the Chinese locale: LocaleName '$locale_name'"
appdata=$(unix_path "$(expand %APPDATA%)")
[[ -d $appdata ]] || fail "no APPDATA folder in the prefix: '$appdata'"
echo "a Wine prefix in the zh-CN locale"

# ------------------------------------------------------- install, or unpack
if [[ $MODE == installer ]]; then
  run_wine 300 "$SOURCE" /S >"$WORK/install.log" 2>&1 || fail "the silent install failed: $(tail -n 3 "$WORK/install.log")"
  entry=$(uninstall_entry)
  [[ -n $entry ]] || fail "no uninstall entry names Veltrix"
  install_win=$(entry_value "$entry" InstallLocation)
  uninstall_command=$(entry_value "$entry" QuietUninstallString)
  [[ -n $uninstall_command ]] || uninstall_command="$(entry_value "$entry" UninstallString) /S"
  uninstaller_win=$(sed -n 's/^"\([^"]*\)".*/\1/p' <<<"$uninstall_command")
  [[ -n $uninstaller_win ]] || uninstaller_win=${uninstall_command%% *}
  [[ -n $install_win ]] || install_win=${uninstaller_win%\\*}
  install_dir=$(unix_path "$install_win")
  [[ -d $install_dir ]] || fail "the uninstall entry names '$install_win', which is not a folder"
  uninstaller=$(unix_path "$uninstaller_win")
  [[ -f $uninstaller ]] || fail "no uninstaller at '$uninstaller_win'"
  echo "installed into $install_win"
  # As the Start-menu shortcut starts it; not the uninstaller's shortcut.
  shortcut=$(find "$WINEPREFIX/drive_c" -path '*/Start Menu/*' -iname 'veltrix*.lnk' ! -iname '*uninst*' -print -quit)
  [[ -n $shortcut ]] || fail "no Start-menu shortcut: $(find "$WINEPREFIX/drive_c" -path '*/Start Menu/*' -name '*.lnk' | tr '\n' ' ')"
else
  install_dir=$WORK/portable
  cp -r "$SOURCE" "$install_dir"
  shortcut=""
fi

game=$(file_in "$install_dir" 'veltrix.exe')
[[ -n $game ]] || fail "no veltrix.exe in $install_dir: $(ls "$install_dir" | tr '\n' ' ')"
for dll in Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll SDL2.dll; do
  [[ -n $(file_in "$install_dir" "$dll") ]] || fail "$dll is missing beside the game"
done
[[ -n $(file_in "$install_dir/platforms" qwindows.dll)$(file_in "$install_dir/plugins/platforms" qwindows.dll) ]] \
  || fail "Qt's platform plug-in qwindows.dll is missing (neither platforms/ nor plugins/platforms/)"
for sound in begin eat level over; do
  [[ -n $(file_in "$install_dir/sounds" "$sound.wav") ]] || fail "sounds/$sound.wav is missing"
done

# Saves go beside a portable game, whose folder has "saves"; an installed
# game keeps them in the player's own data, which outlives the program.
if [[ $MODE == folder ]]; then
  saves=$install_dir/saves
  [[ -d $saves ]] || fail "the portable folder has no saves folder"
else
  saves=$appdata/Veltrix/saves
fi
unreachable_table "$appdata/Veltrix/scores"

# ------------------------------------------------------------ start the game
audio=$WORK/audio.raw
audio_win='Z:'${audio//\//\\}
if [[ -n $shortcut ]]; then
  # start.exe opens the shortcut as a double click does: its target in its
  # working folder; /wait keeps it until the game ends.
  (exec timeout -k 5 300 env -u LANG -u LANGUAGE -u LC_MESSAGES "${LOCALE_ENV[@]}" \
     SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio_win" wine start /wait /unix "$shortcut") >"$WORK/game.log" 2>&1 &
else
  (cd "$install_dir" && exec timeout -k 5 300 env -u LANG -u LANGUAGE -u LC_MESSAGES "${LOCALE_ENV[@]}" \
     SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio_win" wine "$(basename "$game")") >"$WORK/game.log" 2>&1 &
fi
GAME_PID=$!

start_caption='Veltrix(多媒体版)    得分:0    第1关'
WINDOW=$(await 35 window_titled "$start_caption")
[[ -n $WINDOW ]] || fail "no window with the start caption '$start_caption' within 30 s"
xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$WINDOW" | grep -E '^(WIDTH|HEIGHT)=')"
[[ $WIDTH == 502 ]] || fail "the window is $WIDTH wide"
menu_height=$((HEIGHT - 576))
((menu_height > 10)) || fail "the window is $HEIGHT high: no room for the menu bar"

# --------------------------------------------------------------- the menu bar
# Its Chinese access keys drive the rest of the test; here the texts must
# be drawn: ink, and no hollow boxes that stand in for glyphs a font lacks.
timeout 20 import -window "$WINDOW" "$WORK/window.png" || fail "no screenshot of the game window"
convert "$WORK/window.png" -crop "502x$menu_height+0+0" +repage "$WORK/menu.png"
[[ -n ${SMOKE_SHOT_DIR:-} ]] && mkdir -p "$SMOKE_SHOT_DIR" && cp "$WORK/menu.png" "$SMOKE_SHOT_DIR/windows-menu.png"
ink=$(dark_pixels "$WORK/menu.png") \
  || fail "could not measure the menu bar's picture"
((ink > MENU_INK)) || fail "the menu bar shows too little text ($ink dark pixels)"
boxes=$(hollow_boxes "$WORK/menu.png") || fail "could not read the shapes of the menu bar's picture"
[[ -z $boxes ]] || fail "the menu bar shows empty boxes for missing glyphs: $boxes"

# -------------------------------------------------- a new game and its sound
# Heading up from (100, 400) the serpent reaches the top wall on the 17th
# tick; Right turns it halfway there, well above the food's row 350, which
# leaves the other three turns room below.
keys alt+g n
sleep 0.5
turn Right
keys alt+g s
dialog=$(await 6 window_titled "$SAVE_TITLE")
[[ -n $dialog ]] || fail "Game → 储存进度 (alt+g, s) opened no dialog titled $SAVE_TITLE"

# The ticks stand still behind the dialog, so no other effect can follow:
# the 0.55 s start effect, not the short chime that stands in for a file
# the game could not find from its working folder.
heard=0
for i in $(seq 30); do
  heard=$(sound_heard "$audio")
  awk -v s="$heard" 'BEGIN { exit !(s > 0.45) }' && break
  sleep 0.2
done
start_effect "$heard" || fail "heard ${heard} s of sound after a new game, not the 0.55 s start effect"
echo "a new game played ${heard} s of sound"

# --------------------------------------- a save under a Chinese name, steering
first=存档一
type_name "$first"
keys Return
saved=$saves/$first.savl
await_saved "$saved"
echo "saved ${saved#"$WINEPREFIX/"}"
check_turn "$saved" Right 4 100 400
previous=$saved
for step in "Down 2 down" "Left 3 left" "Up 1 up"; do
  read -r key code name <<<"$step"
  turn "$key"
  save_as "$name"
  check_turn "$WAITED" "$key" "$code" "$(saved_value "$previous" 8)" "$(saved_value "$previous" 9)"
  previous=$WAITED
done

# Loads the first save back: the serpent heads right again from its row.
# Game → 读取进度 (alt+g, r), and at once a save again.
keys alt+g r
choose_file "$OPEN_TITLE" "$first.savl"
save_as reloaded
reloaded=$WAITED
[[ $(saved_value "$reloaded" 7) == 4 ]] || fail "the loaded game heads $(saved_value "$reloaded" 7), not right (4)"
for line in 2 3 4; do
  [[ $(saved_value "$reloaded" $line) == "$(saved_value "$saved" $line)" ]] \
    || fail "line $line of the loaded game is $(saved_value "$reloaded" $line), saved $(saved_value "$saved" $line)"
done
[[ $(saved_value "$reloaded" 9) == "$(saved_value "$saved" 9)" ]] \
  || fail "the loaded game's head is on row $(saved_value "$reloaded" 9), saved on $(saved_value "$saved" 9)"
(($(saved_value "$reloaded" 8) >= $(saved_value "$saved" 8))) || fail "the loaded game's head is left of the saved one"
echo "$first.savl loaded back: heading right again on row $(saved_value "$reloaded" 9)"

# ---------------------------------------------------------------- full screen
# F11 makes the window cover the screen with the field at 1x in the middle
# of the area below the menu bar, as the window showed it; Escape gives the
# window back at its size and place. Paused first (a game already over
# stands still too).
keys p
# The game's own process may have handed over to another: the window is what counts.
timeout 20 import -window "$WINDOW" "$WORK/window.png" || fail "no screenshot of the game window"
convert "$WORK/window.png" -crop "502x576+0+$menu_height" +repage "$WORK/window-field.png"
window_geometry() { xdotool getwindowgeometry --shell "$WINDOW" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' '; }
geometry_is() { [[ "$(window_geometry)" == "$1" ]] && echo yes; }
# Prints "yes" once the window has the size and, but for the window
# manager's border of one pixel, the place of GEOMETRY: the manager puts a
# new window inside its border and Wine's later moves of it on the border.
geometry_near() {
  local X Y WIDTH HEIGHT x y width height
  eval "$1"
  x=$X y=$Y width=$WIDTH height=$HEIGHT
  eval "$(window_geometry)"
  ((WIDTH == width && HEIGHT == height && X - x <= 1 && x - X <= 1 && Y - y <= 1 && y - Y <= 1)) && echo yes
}
normal_geometry=$(window_geometry)
eval "$(xdotool getdisplaygeometry --shell)"
screen_width=$WIDTH screen_height=$HEIGHT
keys F11
[[ -n $(await 10 geometry_is "X=0 Y=0 WIDTH=$screen_width HEIGHT=$screen_height ") ]] \
  || fail "F11 did not make the window full screen: $(window_geometry)"
sleep 0.5
timeout 20 import -window root "$WORK/screen.png" || fail "no screenshot of the screen"
[[ -n ${SMOKE_SHOT_DIR:-} ]] && cp "$WORK/screen.png" "$SMOKE_SHOT_DIR/windows-full-screen.png"
field_left=$(((screen_width - 502) / 2)) field_top=$((menu_height + (screen_height - menu_height - 576) / 2))
wrong=$(differing_pixels "$WORK/screen.png" "502x576+$field_left+$field_top" "$WORK/window-field.png")
[[ $wrong == 0 ]] || fail "the full-screen field differs from the window's in $wrong pixels"
keys Escape
[[ -n $(await 10 geometry_near "$normal_geometry") ]] \
  || fail "Escape did not give the window back at $normal_geometry: $(window_geometry)"
echo "F11 showed the field full screen at 1x; Escape gave the window back"

# ----------------------------------------------------------- About and Quit
keys alt+a
about=$(await 6 window_titled 关于)
[[ -n $about ]] || fail "关于 (alt+a) opened no About box titled 关于"
[[ -n ${SMOKE_SHOT_DIR:-} ]] && timeout 20 import -window "$about" "$SMOKE_SHOT_DIR/windows-about.png" 2>/dev/null || true
keys Return
[[ -n $(await 6 no_window_titled 关于) ]] || fail "Enter did not close the About box"
echo "the About box 关于 opened and closed"

xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
keys alt+q
await_end "$GAME_PID" 100 || fail "退出 (alt+q) did not end the game"
status=0
wait "$GAME_PID" || status=$?
GAME_PID=""
((status == 0)) || fail "the game ended with status $status"

# ---------------------------------------------------------------- uninstall
if [[ $MODE == installer ]]; then
  uninstall_arguments=${uninstall_command#\"$uninstaller_win\"}
  [[ $uninstall_arguments != "$uninstall_command" ]] || uninstall_arguments=${uninstall_command#"$uninstaller_win"}
  # shellcheck disable=SC2086  # the registry's arguments, split as Windows would
  run_wine 120 "$uninstaller_win" $uninstall_arguments >"$WORK/uninstall.log" 2>&1 \
    || fail "the silent uninstall failed: $(tail -n 3 "$WORK/uninstall.log")"
  # The uninstaller runs on from a copy of itself after the call returns;
  # Wine's server ends once the last program of the prefix has ended.
  wine_settle 90 || fail "the uninstaller was still running after 90 s"
  [[ ! -e $game ]] || fail "the uninstaller left the game at $game"
  left=""
  [[ -d $install_dir ]] && left=$(find "$install_dir" -mindepth 1 | head -n 5 | tr '\n' ' ')
  [[ -z $left ]] || fail "the uninstaller left files behind: $left"
  [[ -z $(uninstall_entry) ]] || fail "the uninstall entry is still there"
  [[ ! -e $shortcut ]] || fail "the Start-menu shortcut is still there"
  for file in "$saved" "$reloaded"; do
    [[ -f $file ]] || fail "the uninstaller removed the save $file"
  done
  echo "uninstalled; the saves stay"
fi

echo "installed smoke test passed"

#!/usr/bin/env bash
# The Debian package: built by CPack, checked by lintian, its desktop files
# looked over, unpacked into a scratch root and played from an unrelated
# folder as a new player would: the window shows, a new game plays its start
# effect, a save lands in the player's own data folder, and Qt's dialogs
# follow a Chinese locale.
#   package.sh <build/veltrix>
source "$(dirname "$0")/../smoke/common.bash"
build=$BUILD_DIR

cpack --config "$build/CPackConfig.cmake" -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1 \
  || { cat "$WORK/cpack.log" >&2; fail "cpack could not build the package"; }
deb=$(ls "$WORK"/pkg/veltrix_*.deb)

# No errors and no warnings; information tags are fine.
lintian --fail-on error --tag-display-limit 0 "$deb" >"$WORK/lintian.log" 2>&1 \
  || { cat "$WORK/lintian.log" >&2; fail "lintian reports errors"; }
grep -E '^[EW]: ' "$WORK/lintian.log" >&2 && fail "lintian reports: $(grep -cE '^[EW]: ' "$WORK/lintian.log") tags"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libsdl2-2.0-0 qt6-wayland; do
  [[ "$depends" == *"$package"* ]] || fail "Depends lacks $package: $depends"
done

root=$WORK/root
dpkg-deb -x "$deb" "$root"
launcher=$root/usr/games/veltrix
[[ -x "$launcher" ]] || fail "no start command in the package"

# Saved games are a file type of the desktop: the type, its icons and the
# entry that opens it are in the package, and the desktop's own triggers on
# their folders (shared-mime-info's, desktop-file-utils') register them, so
# the package has no scripts of its own.
for file in usr/share/mime/packages/org.veltrix_game.Veltrix.xml \
  usr/share/icons/hicolor/{32x32,48x48,64x64,128x128,256x256}/mimetypes/application-x-veltrix-saved-game.png; do
  [[ -f "$root/$file" ]] || fail "no $file in the package"
done
entry=$root/usr/share/applications/org.veltrix_game.Veltrix.desktop
grep -qxF 'Exec=veltrix %f' "$entry" || fail "the package's menu entry does not pass the file: $(grep ^Exec "$entry")"
grep -qxF 'MimeType=application/x-veltrix-saved-game;' "$entry" || fail "the package's menu entry opens no saved games"
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E '(pre|post)(inst|rm)$' || true)
[[ -z "$scripts" ]] || fail "the package has maintainer scripts: $scripts"

start_display
home=$WORK/home
elsewhere=$WORK/some/other/folder
mkdir -p "$home" "$elsewhere"

# Starts the installed game from the unrelated folder; extra variables first.
# The start command and env both exec, so the game keeps this process id.
start_installed() {
  (cd "$elsewhere" && exec env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u LANGUAGE -u LC_ALL -u LC_MESSAGES HOME="$home" \
     QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw" "$@" "$launcher") \
    >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  PIDS+=($GAME_PID)
  await_game_window
}

start_installed LANG=C.UTF-8
[[ "$(title)" == 'Veltrix(多媒体版)    得分:0    第1关' ]] || fail "title is '$(title)'"

# The start effect (0.55 s) and not the short chime that stands in for a
# missing file: the sounds are found from the data folder.
keys alt+g n
sleep 1
heard=$(sound_heard "$WORK/audio.raw")
start_effect "$heard" || fail "heard ${heard}s of sound after a new game, not the 0.55 s start effect"

# A bare name typed into the save dialog lands in the player's data folder.
saved=$home/.local/share/veltrix/saves/mine.savl
save_game mine "$saved"
[[ "$(head -n 3 "$saved" | tr -d '\r' | tr '\n' ' ')" == "100 0 1 " ]] || fail "unexpected save: $(head -c 80 "$saved")"
[[ -z "$(ls -A "$elsewhere")" ]] || fail "the game wrote into the folder it was started from: $(ls -A "$elsewhere")"
quit_game

# Under a Chinese locale Qt's own save dialog is Chinese.
start_installed LANG=zh_CN.UTF-8
keys alt+g s
[[ -n "$(await 6 window_titled '另存为')" ]] || fail "no Chinese save dialog: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
keys Escape
quit_game
echo "package test passed"

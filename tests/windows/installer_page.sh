#!/usr/bin/env bash
# The installer with its window, under Wine in a Wine prefix and an X server
# of its own, given with /D a folder holding another program's files: Enter
# on every page takes the game into a Veltrix folder inside it, and the
# other program's files stay as they were, through the uninstall too.
#
#   installer_page.sh PACKAGE_FOLDER VERSION
set -uo pipefail
source "$(dirname "$0")/installer-wine.sh"
source "$top/tools/with-display.sh"
trap 'cleanup; display_stop' EXIT
display_start "$scratch" || { echo "FAIL: no X server" >&2; exit 1; }

tools=$WINEPREFIX/drive_c/Tools others=$scratch/others
mkdir -p "$others"
printf 'MZ not the game' >"$others/uninstall.exe"
printf '[Paths]\r\nPrefix = C:/Tools/Qt\r\n' >"$others/qt.conf"
# The prefix is made before the folder can go into its drive.
wine_run cmd /c exit 0 >/dev/null 2>&1
mkdir -p "$tools" && cp -p "$others"/* "$tools"/

wine_run "$setup" '/D=C:\Tools' >/dev/null 2>&1 &
setup_pid=$!
# The pages: the kind of install, the folder, the progress, the end. Enter
# takes the default button of each until the installer ends.
for _ in $(seq 90); do
  kill -0 "$setup_pid" 2>/dev/null || break
  window=$(xdotool search --onlyvisible --name 'Veltrix' 2>/dev/null | head -n 1)
  if [[ -n $window ]]; then
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key Return
  fi
  sleep 2
done
if kill -0 "$setup_pid" 2>/dev/null; then
  fail "the installer still runs after Enter on its pages for 3 minutes"
fi
wine_settle

folder=$(reg_value HKCU InstallLocation)
[[ $folder == 'C:\Tools\Veltrix' ]] || fail "installed into '$folder', not C:\\Tools\\Veltrix"
changed=$(diff -r -x Veltrix "$others" "$tools" 2>&1 | paste -sd' ')
[[ -z $changed ]] || fail "the install changed C:\\Tools: $changed"
quiet_uninstall HKCU || fail "no QuietUninstallString"
changed=$(diff -r "$others" "$tools" 2>&1 | paste -sd' ')
[[ -z $changed ]] || fail "the uninstall changed C:\\Tools: $changed"

report_failures
echo "PASS: the folder page put the game in C:\\Tools\\Veltrix and left the other program's files"

# The steps the Windows build's tests under Wine share. A test defines
# wine_run (how it runs a Windows program in its prefix) and fail.

# Sets LOCALE_SETTINGS to what a program needs besides its LC_* variable to
# run in the locale NAME (zh_CN, en_US): nothing when the system has it,
# else LOCPATH to a copy made into DIR/locale (localedef needs no root for
# that).
locale_settings() {
  local name=$1 dir=$2
  LOCALE_SETTINGS=()
  locale -a 2>/dev/null | grep -qix "${name}\.utf-\?8" && return 0
  mkdir -p "$dir/locale"
  localedef -i "$name" -f UTF-8 "$dir/locale/$name.UTF-8" >"$dir/localedef.log" 2>&1 || true
  [[ -f $dir/locale/$name.UTF-8/LC_CTYPE ]] \
    || fail "could not make the $name.UTF-8 locale: $(tail -n 3 "$dir/localedef.log")"
  LOCALE_SETTINGS=(LOCPATH="$dir/locale")
}

# A Windows path as the Unix path it names in the prefix.
unix_path() { wine_run winepath -u "$1" 2>/dev/null | tr -d '\r' || true; }

# A Windows path with %VARIABLES% in it, expanded (Wine quotes an argument
# with spaces on the way to cmd, and echo keeps the quotes).
expand() { wine_run cmd /c echo "$1" 2>/dev/null | tr -d '\r"' || true; }

# Waits up to SECONDS (120 unless given) for every program of the prefix to
# end, the uninstaller's copy of itself too.
wine_settle() { timeout "${1:-120}" wineserver -w; }

# Ends a test under Wine whatever its outcome, keeping its exit status: every
# program of its prefix, the game (GAME_PID) and the clipboard keeper it
# started, its X server and its WORK folder go. Set as the EXIT trap.
wine_test_cleanup() {
  local status=$?
  trap - EXIT
  # Quietly: the shell would report each of them as killed.
  {
    [[ -d $WINEPREFIX ]] && { timeout 30 wineserver -k; timeout 30 wineserver -w; }
    [[ -n ${GAME_PID:-} ]] && { kill "$GAME_PID"; wait "$GAME_PID"; }
    [[ -n ${CLIPBOARD_PID:-} ]] && { kill "$CLIPBOARD_PID"; wait "$CLIPBOARD_PID"; }
  } >/dev/null 2>&1 || true
  display_stop
  rm -rf "$WORK"
  exit "$status"
}

# What a test of the portable zip sets up first: checks that the zip of
# VERSION is in PACKAGE_FOLDER, makes WORK (named after NAME) with a prefix
# in it, cleans up at the end, lists the windows on a failure, runs Wine in
# English (LOCALE_ENV, wine_run) on its own X server, and unpacks the zip
# into WORK/unpacked.
start_portable_test() {
  local name=$1 package_folder=$2 version=$3
  local zip_file=$package_folder/Veltrix-$version-windows-x64.zip
  [[ -f $zip_file ]] || { echo "FAIL: no $zip_file: run tools/windows/package.sh first" >&2; exit 1; }
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/veltrix-$name.XXXXXX")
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
  # English: captions are matched as the English player sees them.
  locale_settings en_US "$WORK"
  LOCALE_ENV=("${LOCALE_SETTINGS[@]}" LC_ALL=en_US.UTF-8)
  wine_run() { timeout -k 5 30 env -u LANG -u LANGUAGE -u LC_MESSAGES "${LOCALE_ENV[@]}" wine "$@"; }
  display_start "$WORK" || fail "no X server"
  timeout -k 5 180 env "${LOCALE_ENV[@]}" wine wineboot -i >"$WORK/wineboot.log" 2>&1 \
    || fail "wineboot could not make the prefix: $(tail -n 3 "$WORK/wineboot.log")"
  unzip -q "$zip_file" -d "$WORK/unpacked"
}

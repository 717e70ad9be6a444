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

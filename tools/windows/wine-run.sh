#!/usr/bin/env bash
# Runs a Windows program under Wine with a time limit (a Qt that misses its
# platform plug-in waits on a message box for ever), in a Wine prefix of its
# own that is made at first use. The DLLs of the Windows toolchain are on the
# program's path when VELTRIX_WINDOWS_PREFIX names it.
#
#   wine-run.sh PROGRAM.exe [ARGUMENT...]
#
# WINE_RUN_LIMIT: seconds (default 600). WINEPREFIX: another prefix.
set -euo pipefail
export WINEPREFIX=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/veltrix-windows/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs, no menu entries on the host.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
if [[ -n ${VELTRIX_WINDOWS_PREFIX:-} ]]; then
  export WINEPATH="Z:${VELTRIX_WINDOWS_PREFIX//\//\\}\\bin"
fi
mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    timeout -k 10 300 wineboot -i >/dev/null 2>&1 || true
    timeout -k 10 60 wineserver -w || true
  fi
) 9>"$WINEPREFIX.lock"
exec timeout -k 10 "${WINE_RUN_LIMIT:-600}" wine "$@"

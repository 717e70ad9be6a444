#!/usr/bin/env bash
# Runs a Windows program under Wine with a time limit (a Qt that misses its
# platform plug-in waits on a message box for ever), in a Wine prefix of its
# own that is made at first use. Each --path folder (a host path) is searched
# for the program's DLLs.
#
#   wine-run.sh [--path FOLDER]... PROGRAM.exe [ARGUMENT...]
#
# WINE_RUN_LIMIT: seconds (default 600). WINEPREFIX: another prefix.
set -euo pipefail
export WINEPREFIX=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/veltrix-windows/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs, no menu entries on the host.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
paths=()
while [[ ${1:-} == --path ]]; do
  paths+=("Z:${2//\//\\}")
  shift 2
done
if ((${#paths[@]})); then
  WINEPATH=$(IFS=';'; echo "${paths[*]}")
  export WINEPATH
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

#!/usr/bin/env bash
# The game's language under Wine. Wine derives the display language and the
# regional format both from LC_MESSAGES, so only that can be checked here:
# zh_CN.UTF-8 speaks Chinese, en_US.UTF-8 English. The locales come from the
# system when it has them, else are made into a private folder.
#
#   language.sh PROGRAM.exe RUNNER...    (RUNNER: how to start a Windows program)
set -euo pipefail
program=$1
shift
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for case in zh_CN:Chinese en_US:English; do
  locale=${case%%:*} want=${case#*:}
  settings=(LC_MESSAGES="$locale.UTF-8")
  if ! locale -a 2>/dev/null | grep -qix "${locale}\.utf-\?8"; then
    mkdir -p "$WORK/locale"
    localedef -i "$locale" -f UTF-8 "$WORK/locale/$locale.UTF-8" >"$WORK/localedef.log" 2>&1 || true
    [[ -f $WORK/locale/$locale.UTF-8/LC_CTYPE ]] \
      || fail "could not make the $locale.UTF-8 locale: $(tail -n 3 "$WORK/localedef.log")"
    settings+=(LOCPATH="$WORK/locale")
  fi
  got=$(env -u LC_ALL -u LANG -u LANGUAGE "${settings[@]}" "$@" "$program" | tr -d '\r')
  [[ $got == "$want" ]] || fail "LC_MESSAGES=$locale.UTF-8 gives '$got', not $want"
  echo "LC_MESSAGES=$locale.UTF-8: $got"
done

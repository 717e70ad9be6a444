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
source "$(dirname "$0")/../lib/wine-test.bash"

for case in zh_CN:Chinese en_US:English; do
  locale=${case%%:*} want=${case#*:}
  locale_settings "$locale" "$WORK"
  settings=(LC_MESSAGES="$locale.UTF-8" "${LOCALE_SETTINGS[@]}")
  got=$(env -u LC_ALL -u LANG -u LANGUAGE "${settings[@]}" "$@" "$program" | tr -d '\r')
  [[ $got == "$want" ]] || fail "LC_MESSAGES=$locale.UTF-8 gives '$got', not $want"
  echo "LC_MESSAGES=$locale.UTF-8: $got"
done

#!/usr/bin/env bash
# The build's translation check stops on a tr() text the translation lacks,
# names it, and passes once the text is translated; the core's Translated()
# texts are read too. Arguments: cmake, lupdate, the check script, lupdate's
# options ("|" between them), the fixture folder.
set -euo pipefail
CMAKE=$1 LUPDATE=$2 SCRIPT=$3 OPTIONS=$4 FIXTURE=$5
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

check() {
  local ts=$1
  cp "$FIXTURE/$ts" "$WORK/$ts"
  "$CMAKE" -DLUPDATE="$LUPDATE" -DLUPDATE_OPTIONS="$OPTIONS" -DSOURCES="$FIXTURE/source" \
           -DTS_FILE="$WORK/$ts" -DSCRATCH="$WORK/scratch/$ts" -DSTAMP="$WORK/$ts.stamp" -P "$SCRIPT" \
           >"$WORK/$ts.log" 2>&1
}

if check untranslated.ts; then
  cat "$WORK/untranslated.ts.log" >&2
  fail "the check passed a text without translation"
fi
grep -q 'FixtureWindow: "新窗口"' "$WORK/untranslated.ts.log" \
  || { cat "$WORK/untranslated.ts.log" >&2; fail "the check does not name the untranslated text"; }
if grep -q '新标题' "$WORK/untranslated.ts.log"; then fail "the check names a translated text"; fi
[[ ! -e "$WORK/untranslated.ts.stamp" ]] || fail "the failed check marked the build done"
cmp -s "$FIXTURE/untranslated.ts" "$WORK/untranslated.ts" || fail "the check changed the translation file"

check translated.ts || { cat "$WORK/translated.ts.log" >&2; fail "the check failed on a full translation"; }
[[ -e "$WORK/translated.ts.stamp" ]] || fail "the passed check left no stamp"
echo "translation check passed"

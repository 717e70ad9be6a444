#!/usr/bin/env bash
# The desktop integration files as a desktop and a packager check them:
# desktop entry, AppStream metadata and manual page. (The saved-game file
# type is checked where it is installed, by saved_game_type.sh.)
#   desktop_files.sh <build/packaging folder>
set -euo pipefail
dir=$1
id=org.veltrix_game.Veltrix
fail() { echo "FAIL: $*" >&2; exit 1; }

desktop=$dir/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
has() { grep -qxF "$1" "$desktop" || fail "the desktop entry has no line '$1'"; }
has "Categories=Game;ArcadeGame;"
has "Icon=$id"
# The file a file manager opens with the game is passed to it.
has "Exec=veltrix %f"
has "MimeType=application/x-veltrix-saved-game;"
for key in Name Comment GenericName Keywords; do
  grep -q "^$key=[[:print:]]" "$desktop" || fail "no English $key"
  grep -q "^$key\[zh_CN\]=" "$desktop" || fail "no Chinese $key"
done

metainfo=$dir/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
for tag in "<id>$id</id>" '<summary>' '<description>' '<screenshot type="default">' \
  '<content_rating type="oars-1.1"' '<release version=' "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
  '<mediatype>application/x-veltrix-saved-game</mediatype>'; do
  grep -qF "$tag" "$metainfo" || fail "the metainfo has no $tag"
done

manual=$dir/veltrix.6
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 >/dev/null)
[[ -z "$warnings" ]] || fail "the manual page has warnings: $warnings"
head -n1 "$manual" | grep -q '^\.TH VELTRIX 6 ' || fail "the manual page is not in section 6"
echo "desktop files pass"

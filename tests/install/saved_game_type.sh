#!/usr/bin/env bash
# Saved games are a file type of the desktop: on an installed tree, once the
# file-type and menu databases are refreshed, a .savl file is a Veltrix saved
# game (by its name, though its contents look like plain text), shows the
# game's document icon, and opens in the game by default.
#   saved_game_type.sh <build folder> <source folder>
set -euo pipefail
source "$(dirname "$0")/desktop.bash"
build=$1 source=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(readlink -f "$(mktemp -d)")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
type=application/x-veltrix-saved-game
install_desktop_tree "$build" "$prefix" "$work" "$work/install.log"

# The type as the database now describes it, in both languages.
described=$prefix/share/mime/${type}.xml
[[ -f "$described" ]] || fail "update-mime-database made no $type from $(ls "$prefix/share/mime/packages")"
for comment in '<comment>Veltrix saved game</comment>' '<comment xml:lang="zh_CN">Veltrix 游戏进度</comment>'; do
  grep -qF "$comment" "$described" || fail "the type has no $comment: $(cat "$described")"
done

# file name | contents | type
files=$work/files
mkdir -p "$files"
cases=(
  "three-segments.savl|$source/tests/fixtures/saved-games/three-segments.savl|$type"
  "第 2 关 (copy).savl|$source/tests/fixtures/saved-games/中途存档.savl|$type"
  "SHOUTED.SAVL|$source/tests/fixtures/saved-games/three-segments.savl|$type"
  # The same numbers under another name are only text: the type is not
  # claimed for every file of numbers.
  "numbers.txt|$source/tests/fixtures/saved-games/three-segments.savl|text/plain"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name contents expected <<<"$case"
  cp "$contents" "$files/$name"
  info=$(gio info -a standard::content-type "$files/$name") || fail "gio cannot read $name"
  [[ "$info" == *"standard::content-type: $expected"* ]] || fail "$name is not $expected: $info"
done

# The icon is the document icon installed for the type at every size.
info=$(gio info -a standard::icon "$files/three-segments.savl")
[[ "$info" == *"standard::icon: ${type//\//-},"* ]] || fail "the saved game's first icon is not ${type//\//-}: $info"
for size in 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/mimetypes/${type//\//-}.png
  [[ -f "$icon" ]] || fail "no $size px icon for the type"
  cmp -s "$icon" "$source/assets/saved-game-icon-$size.png" || fail "$icon is not the saved-game icon"
done

# The game opens it, before any program merely able to open text.
mime=$(LC_ALL=C.UTF-8 gio mime "$type") || fail "gio mime $type failed"
default=$(grep -i '^Default application' <<<"$mime") || fail "no default application for $type: $mime"
[[ "$default" == *'org.veltrix_game.Veltrix.desktop'* ]] || fail "the default for $type is not the game: $mime"
# A desktop lists a program only when it finds the program's command.
grep -A1 '^Recommended applications' <<<"$mime" | grep -qxF $'\torg.veltrix_game.Veltrix.desktop' \
  || fail "the game is not recommended for $type: $mime"
echo "a saved game is a file type of the desktop"

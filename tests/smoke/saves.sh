#!/usr/bin/env bash
# Saved games in the real window: a game run into the top wall is saved by
# typing a path into the save dialog and the file compared; then a crafted
# file is loaded by typing its name and the game goes on from it.
source "$(dirname "$0")/common.bash"
start_display
start_game

# Heading up from (100, 400) the head leaves the field on the 17th tick:
# it is saved at (100, -25) with the body behind it.
keys alt+g n
sleep 3.5
mkdir -p "$WORK/saved"
save_game "$WORK/saved/after-wall" "$WORK/saved/after-wall.savl"   # no extension typed: the dialog adds it
printf '%s\r\n' 100 0 1 5 250 350 1 100 -25 100 0 100 25 100 50 100 75 >"$WORK/expected.savl"
cmp "$WORK/saved/after-wall.savl" "$WORK/expected.savl" \
  || fail "saved file differs: $(od -c "$WORK/saved/after-wall.savl" | head -n 20)"
[[ -z "$(ls -A "$WORK/saved" | grep -v '^after-wall\.savl$' || true)" ]] || fail "left over: $(ls -A "$WORK/saved")"

# Level 3, heading right along row 100 towards the food at (400, 100), line
# feeds only and a hexadecimal interval: eaten on the 12th tick, which
# writes the running caption with the loaded level.
printf '%s\n' '$64' 0 3 3 400 100 4 100 100 75 100 50 100 >"$WORK/crafted.savl"
load_game "$WORK/crafted.savl"
sleep 2.5
[[ "$(title)" =~ ^Veltrix\(DirectX版\)\ \ \ \ 得分：[1-9][0-9]*\ \ \ \ 第3关$ ]] \
  || fail "the loaded game did not go on: caption '$(title)'"

quit_game
echo "saves smoke test passed"

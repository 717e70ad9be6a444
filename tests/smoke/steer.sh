#!/usr/bin/env bash
# Steering the real window: each of the three keys for Right turns the
# serpent; p pauses and resumes it; then it eats and grows, and a meal at
# 290 points advances the level and speeds the game up, read from the
# caption and saved games.
source "$(dirname "$0")/common.bash"
start_display
start_game
mkdir -p "$WORK/saved"

# A slow game heading up in the middle of the field: a key held for a
# whole tick is seen whatever the moment it goes down.
printf '%s\r\n' 400 0 1 3 0 550 1 250 300 250 325 250 350 >"$WORK/slow.savl"

for key in Right l KP_6; do
  load_game "$WORK/slow.savl"
  hold_key "$key" 0.9
  save_game "$WORK/saved/turn-$key.savl"
  [[ "$(saved_value "$WORK/saved/turn-$key.savl" 7)" == 4 ]] \
    || fail "$key did not turn the serpent right: heading $(saved_value "$WORK/saved/turn-$key.savl" 7)"
  (( $(saved_value "$WORK/saved/turn-$key.savl" 8) > 250 )) || fail "$key: the head did not move right"
done

# The pause: p holds the serpent under the white mark, the field stays the
# same across ticks, and p again lets it move on.
load_game "$WORK/slow.savl"
keys p
shot_drawing_area "$WORK/paused.png"
sleep 1
shot_drawing_area "$WORK/still-paused.png"
[[ "$(differing "$WORK/paused.png" "$WORK/still-paused.png")" == 0 ]] \
  || fail "the field changed while paused"
white=$(pixels_where "$WORK/paused.png" 200x100+151+238 'r>0.95 && g>0.95 && b>0.95')
(( white > 300 )) || fail "no pause mark ($white white pixels)"
keys p
sleep 1
shot_drawing_area "$WORK/resumed.png"
[[ "$(differing "$WORK/paused.png" "$WORK/resumed.png")" != 0 ]] \
  || fail "the serpent did not move on after the pause"
cp "$WORK/paused.png" "${SMOKE_SHOT_DIR:-$WORK}/paused.png" 2>/dev/null || true

# Heading right along row 100 towards the food in the last column: eaten on
# the 15th tick, and the next tick ends the game at the right wall before
# any new food could be reached.
printf '%s\r\n' 100 0 1 3 475 100 4 100 100 75 100 50 100 >"$WORK/meal.savl"
load_game "$WORK/meal.savl"
sleep 3
[[ "$(title)" == 'Veltrix(DirectX版)    得分：10    第1关' ]] || fail "caption after a meal: '$(title)'"
save_game "$WORK/saved/meal.savl"
[[ "$(saved_value "$WORK/saved/meal.savl" 2)" == 10 ]] || fail "score after a meal"
[[ "$(saved_value "$WORK/saved/meal.savl" 4)" == 4 ]] || fail "the serpent did not grow to 4 segments"

# The same meal at 290 points: the level advances, the interval drops from
# 100 to 90 and the serpent starts over from the start place with 6
# segments, heading up, until it meets the top wall. The new food lies at
# random and may be eaten on the way: score and length may be higher.
printf '%s\r\n' 100 290 1 3 475 100 4 100 100 75 100 50 100 >"$WORK/level.savl"
load_game "$WORK/level.savl"
sleep 3.5
[[ "$(title)" =~ ^Veltrix\(DirectX版\)\ \ \ \ 得分：[0-9]*0\ \ \ \ 第2关$ ]] \
  || fail "caption after the level advance: '$(title)'"
save_game "$WORK/saved/level.savl"
for check in "1 ^90$ interval" "2 ^[0-9]*0$ score" "3 ^2$ level" "4 ^([6-9]|1[0-9])$ length" "7 ^1$ heading"; do
  read -r line want what <<<"$check"
  [[ "$(saved_value "$WORK/saved/level.savl" "$line")" =~ $want ]] \
    || fail "$what after the level advance: $(saved_value "$WORK/saved/level.savl" "$line"), not $want"
done

quit_game
echo "steer smoke test passed"

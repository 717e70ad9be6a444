#!/usr/bin/env bash
# Full screen on screens of 1920 x 1080 and 2560 x 1440: F11 makes the window
# full screen (the window manager grants it), the menu bar stays, the paused
# field shows at 1x and 2x centred below it, every picture pixel a whole
# square of screen pixels equal to the window's own, black around it and the
# caption above it; Escape gives the window back at its size and place.
source "$(dirname "$0")/common.bash"

# The window's place and size as X reports them.
geometry() { xdotool getwindowgeometry --shell "$WINDOW" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' '; }
# Prints "yes" once the window's geometry is GEOMETRY.
geometry_is() { [[ "$(geometry)" == "$1" ]] && echo yes; }

# Plays on a screen of WIDTH x HEIGHT, where the field must show at SCALE.
play_full_screen() {
  local width=$1 height=$2 scale=$3
  display_start "$WORK" "${width}x$height" || fail "no display of ${width}x$height"
  start_game
  local normal menu
  normal=$(geometry)
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
  menu=$((HEIGHT - 576))
  ((menu > 0)) || fail "no menu bar above the field: window height $HEIGHT"

  # A new game, paused at once: the field stays still from here on.
  keys alt+g n
  keys p
  shot_drawing_area "$WORK/window-field.png"
  white=$(pixels_where "$WORK/window-field.png" 200x100+151+238 'r>0.95 && g>0.95 && b>0.95')
  ((white > 300)) || fail "the game did not pause ($white white pixels of the mark)"
  local caption
  caption=$(title)

  keys F11
  [[ -n "$(await 5 geometry_is "X=0 Y=0 WIDTH=$width HEIGHT=$height ")" ]] \
    || fail "F11 did not make the window full screen: $(geometry)"
  xprop -id "$WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN \
    || fail "the window manager does not show the window full screen: $(xprop -id "$WINDOW" _NET_WM_STATE)"
  sleep 0.5
  timeout 20 import -window root "$WORK/screen.png" || fail "no screenshot of the screen"
  cp "$WORK/screen.png" "${SMOKE_SHOT_DIR:-$WORK}/full-screen-${width}x$height.png" 2>/dev/null || true

  # The field at SCALE, centred in the area below the menu bar.
  local side=$((502 * scale)) tall=$((576 * scale))
  local left=$(((width - side) / 2)) top=$((menu + (height - menu - tall) / 2))
  convert "$WORK/screen.png" -crop "${side}x$tall+$left+$top" +repage "$WORK/full-field.png"
  # Every block of SCALE x SCALE screen pixels is one colour, and one block
  # each is the window's picture, pixel for pixel.
  convert "$WORK/full-field.png" -sample "$((100 / scale))%" "$WORK/full-field-1x.png"
  convert "$WORK/full-field-1x.png" -sample "$((100 * scale))%" "$WORK/full-field-blocks.png"
  [[ "$(differing "$WORK/full-field.png" "$WORK/full-field-blocks.png")" == 0 ]] \
    || fail "at ${width}x$height the field's pixels are not whole ${scale}x$scale squares"
  local wrong
  wrong=$(differing "$WORK/full-field-1x.png" "$WORK/window-field.png")
  [[ "$wrong" == 0 ]] || fail "at ${width}x$height the field at ${scale}x differs from the window's in $wrong pixels"

  # Black to the left, right and below; the caption in the margin above.
  local strip
  for strip in "${left}x$((height - menu))+0+$menu" "$((width - left - side))x$((height - menu))+$((left + side))+$menu" \
               "${side}x$((height - top - tall))+$left+$((top + tall))"; do
    convert "$WORK/screen.png" -crop "$strip" +repage "$WORK/strip.png"
    [[ "$(brightest "$WORK/strip.png")" == 0 ]] || fail "at ${width}x$height the margin $strip is not black"
  done
  ink=$(pixels_where "$WORK/screen.png" "${side}x$((top - menu))+$left+$menu" 'r>0.6 && g>0.6 && b>0.6')
  ((ink > 100)) || fail "at ${width}x$height no caption above the field ($ink light pixels)"
  convert "$WORK/screen.png" -crop "${width}x$menu+0+0" +repage "$WORK/menu.png"
  ink=$(dark_pixels "$WORK/menu.png")
  ((ink > 100)) || fail "at ${width}x$height the menu bar shows no texts ($ink dark pixels)"
  [[ "$(title)" == "$caption" ]] || fail "the caption changed to '$(title)'"

  keys Escape
  [[ -n "$(await 5 geometry_is "$normal")" ]] \
    || fail "after Escape the window is at $(geometry), not back at $normal"
  shot_drawing_area "$WORK/back-field.png"
  [[ "$(differing "$WORK/back-field.png" "$WORK/window-field.png")" == 0 ]] \
    || fail "the window's field changed after full screen"

  quit_game
  display_stop
}

play_full_screen 1920 1080 1
play_full_screen 2560 1440 2
echo "full-screen smoke test passed"

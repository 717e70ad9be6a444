#!/usr/bin/env bash
# The game in English under an English locale: the caption, the menu (its
# English access keys start a game and open the load dialog), the About box,
# and Qt's file dialog in the same language.
source "$(dirname "$0")/common.bash"
start_display
start_game_in_locale LANG=en_US.UTF-8

start_caption='Veltrix (Multimedia Edition)    Score: 0    Level 1'
[[ "$(title)" == "$start_caption" ]] || fail "title is '$(title)'"
timeout 20 import -window "$WINDOW" "${SMOKE_SHOT_DIR:-$WORK}/english.png" 2>/dev/null || true

# Game → S&tart: the Chinese menu has no T, so only the English one starts a
# game here. Before it the drawing area is black; after it the field shows.
keys alt+g t
sleep 0.5
shot_drawing_area "$WORK/started.png"
[[ "$(brightest "$WORK/started.png")" != 0 ]] \
  || fail "Game → Start (alt+g, t) did not start a game"

# Game → &Load progress opens Qt's file dialog, in English too.
keys alt+g l
open_dialog() { xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^Open$' 2>/dev/null | head -n1 || true; }
no_open_dialog() { [[ -z "$(open_dialog)" ]] && echo closed; }
dialog=$(await 6 open_dialog)
[[ -n "$dialog" ]] || fail "Game → Load progress (alt+g, l) opened no dialog named Open"
# Every condition of the search must hold (xdotool's default is any one, which
# finds the main window); a slow start (the sanitizers) can map the dialog
# before it takes the keys.
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
sleep 0.5
keys Escape
[[ -n "$(await 6 no_open_dialog)" ]] || fail "Escape did not close the Open dialog"
xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true

# &About opens the About box, titled in English; Enter on its button closes it.
keys alt+a
about_box() { xdotool search --all --pid "$GAME_PID" --onlyvisible --name '^About$' 2>/dev/null | head -n1 || true; }
about=$(await 6 about_box)
[[ -n "$about" ]] || fail "no About box titled About"
import -window "$about" "${SMOKE_SHOT_DIR:-$WORK}/about-english.png" 2>/dev/null || true
keys Return

quit_game
echo "english smoke test passed"

#!/usr/bin/env bash
# Road (e): the About box.
#   1. A drawing opens from the command line.
#   2. About on the viewer's frame tool bar: the box shows the product picture and its texts; its close
#      button ends it and the window answers again.
#   3. About on the quick access bar ("i", left of the title): the same box; a close of the main window
#      meanwhile is refused (the box is modal); the box is closed the same way.
#   4. The main window closed: the program ends with status 0.
# Screenshots of every step go to $E2E_SHOTS/road-e. Points are measured from each window's corner (the main
# window is 1280 x 800 without a window manager).
ROAD=road-e
source "$(dirname "$0")/e2e-lib.bash"

DRAWING=$repo/tests/data/dxf/skymakerolof_arrayed-holes.dxf
TOOL_BAR_ABOUT_X=${TOOL_BAR_ABOUT_X:-403}  # About on the frame tool bar (y 52)
QUICK_ABOUT_X=${QUICK_ABOUT_X:-42}         # the "i" of the quick access bar (y 16)
PICTURE='rgb(15,112,205)'                  # the middle of the product picture's blue (fuzz 20 %)
TEXT='rgb(49,49,49)'                       # the box's information texts

above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# Opens the About box with a click at ($1, $2) of the main window, looks at it and closes it by its close
# button; $3 names the step. With $4 "close-main-first" the main window is asked to close before.
about_box() {
  local box X Y WIDTH HEIGHT SCREEN
  click_in "$main" "$1" "$2"
  box=$(window 10 '*' "$main") || fail "$3: no About box appeared"
  sleep 1
  shot "$3"
  eval "$(xdotool getwindowgeometry --shell "$box")"
  [ "$WIDTH" -eq 500 ] || fail "$3: the About box is $WIDTH pixels wide, not 500"
  [ "$HEIGHT" -ge 150 ] || fail "$3: the About box is only $HEIGHT pixels high"
  # The picture fills most of the box's left 200 pixels; the texts are on the right.
  read -r blue _ < <(shot_pixels "$last_shot" "$PICTURE" "200x${HEIGHT}+$X+$Y" 20)
  [ $((blue * 2)) -gt $((200 * HEIGHT)) ] || fail "$3: the About box shows no product picture ($blue blue pixels)"
  read -r texts _ < <(shot_pixels "$last_shot" "$TEXT" "$((WIDTH - 200))x${HEIGHT}+$((X + 200))+$Y" 8)
  [ "$texts" -gt 300 ] || fail "$3: the About box shows no texts ($texts pixels of text)"
  if [ "${4:-}" = close-main-first ]; then
    # The box is modal: a close of the main window meanwhile is refused, and nothing breaks.
    close_window "$main"
    sleep 2
    kill -0 "$app" 2>/dev/null || fail "$3: the program ended when its window was closed under the About box"
    xwininfo -id "$box" 2>/dev/null | grep -q IsViewable || fail "$3: the About box went with the closing"
  fi
  click_in "$box" $((WIDTH - 12)) 12
  window_gone 10 "$box" || fail "$3: the close button did not end the About box"
  sleep 1
  shot "$3-closed"
}

# 1. A drawing from the command line.
start_program "$DRAWING"
shot drawing-open

# 2-3. About from the frame tool bar, then from the quick access bar.
about_box "$TOOL_BAR_ABOUT_X" 52 about-from-tool-bar
about_box "$QUICK_ABOUT_X" 16 about-from-quick-access close-main-first
kill -0 "$app" 2>/dev/null || fail "the program ended after the About box"

# 4. Closed: the program ends, and with status 0.
close_program
[ "$app_status" -eq 0 ] || fail "the program ended with status $app_status"
echo "road-e: passed"

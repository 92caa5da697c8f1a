#!/usr/bin/env bash
# Road (a): the viewer.
#   1. A DXF given on the command line opens in a tab of the viewer (ViewDeck, loaded by the program).
#   2. Its layouts: the layout chooser switches from "Model" to the paper layout, which shows the model space
#      through its viewports (the texts on Layer 1 in red, on Layer 2 in green), without the layer each
#      viewport freezes.
#   3. Open, a PDF typed into the file dialog: its page panel; Next, and typed page numbers kept to the
#      document (0 shows the first page, 9 the last).
#      Then the PDF turned: page 2 zoomed in (the wheel over a page zooms), turned a quarter with Rotate and
#      scrolled with the wheel over the scroll bar: the view scrolls and the page stays; three quarters
#      round the same.
#   4. Open, a PNG typed into the file dialog: the picture, no page panel.
#      Open, a PDF cut short (its first 3,000 bytes): refused with a message, no tab.
#      Help on the quick access bar, on a desktop without a PDF program: the help document opens in a tab.
#   5. A second start with a drawing hands it to the running program, which opens it in a tab.
#   6. Open, the probe drawing of what a CAD program draws unlike plain lines: a red bar under a wipeout is
#      cut in two by it, a blue polyline of width 2 is drawn wide, bullets whose paragraph code has no comma
#      before its tab stop stand inside their box, a justified paragraph's lines but its last end at the
#      box's side; in its layout "TwoViews" the polyline seen through both viewports (one twisted) is wide
#      too.
#      Its note bound by non-breaking spaces breaks only at its plain spaces; its justified paragraph
#      anchored at its right keeps its last line unspread. Two leaders show their arrows: _Open30 and a user
#      block.
#   7. Closed and started again, never logged in: the directory view lists the folder of the last file;
#      a double click there opens a file.
#   8. A drawing of 10^6 entities (when the tool that writes it is built): read with its progress on its tab,
#      the window answering meanwhile.
#   9. The continuous PDF viewer (the viewer library's demo; no window of the program offers it): page 2,
#      with a selection and two annotations, zoomed in and out with Ctrl and the wheel: it stays on page 2
#      and the annotations stay on their words.
# Screenshots of every step go to $E2E_SHOTS/road-a. Points are measured from the main window's corner
# (1280 x 800 without a window manager).
ROAD=road-a
source "$(dirname "$0")/e2e-lib.bash"

# The documents lie beside the screenshots, not in the scratch folder under /tmp: the directory view of step 6
# lists every folder on the way to them, and /tmp holds whatever other programs left there.
# One folder of a fixed name, laid anew (a road stopped before its end leaves it behind).
docs=$(dirname "$SHOTS")/$ROAD-docs
rm -rf "$docs"
mkdir -p "$docs"
trap 'cleanup; rm -rf "$docs"' EXIT
need_corpus dxf/ezdxf_viewport_frozen_layers.dxf pdf/qcad_drawcsv_doc_3pages.pdf images/ezdxf_dim_linear_rotated.a.png
cp "$(corpus_file dxf/ezdxf_viewport_frozen_layers.dxf)" "$docs/layouts.dxf"
cp "$(corpus_file pdf/qcad_drawcsv_doc_3pages.pdf)" "$docs/pages.pdf"
cp "$(corpus_file images/ezdxf_dim_linear_rotated.a.png)" "$docs/picture.png"
cp "$repo/tests/data/dxf/skymakerolof_arrayed-holes.dxf" "$docs/holes.dxf"
cp "$repo/tests/data/dxf/contrava_viewer_probe.dxf" "$docs/probe.dxf"
# Not among the documents: the directory view of step 6 opens the first file of their folder.
head -c 3000 "$docs/pages.pdf" >"$work/cut-short.pdf"

VIEW=800x560+235+110      # the middle of the viewer, under the tab row
DRAWING_AREA=1050x670+224+104 # all of a drawing tab's view
TABS=1040x22+220+76       # the tab row
PAGES_LIST=1+200+1171+100 # a column through the page panel's list
ROTATE=96                 # Rotate on the frame tool bar (x; y 52)
VBAR=1064                 # the vertical scroll bar of a PDF tab (x)
EMPTY='rgb(160,160,164)'  # the viewer frame without documents
DRAWING='rgb(25,30,36)'   # a drawing's background
PAPER='rgb(255,255,255)'
SELECTED='rgb(48,140,198)'

above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
# Turns the wheel $5 notches at a point of a window measured from its corner: button $4 is 4 (up) or 5
# (down); $6, when given, is a key held meanwhile.
wheel_in() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3))
  [ -n "${6:-}" ] && xdotool keydown "$6"
  xdotool click --repeat "$5" --delay 150 "$4"
  [ -n "${6:-}" ] && xdotool keyup "$6"
  return 0
}
# The screen row of the page panel's selected page, or nothing.
selected_page_row() { row_of "$last_shot" 1171 100 300 "$SELECTED"; }

# 1. A drawing from the command line.
start_program "$docs/layouts.dxf"
shot dxf-from-command-line
model=$last_shot
above 0.05 "$(share_of "$model" "$VIEW" "$EMPTY")" || fail "the drawing got no tab: the viewer is still empty"
above "$(share_of "$model" "$VIEW" "$DRAWING")" 0.5 || fail "no drawing background in the viewer"
above 0.999 "$(share_of "$model" "$VIEW" "$DRAWING")" || fail "the drawing shows nothing on its background"

# 2. Layouts: the chooser on the frame tool bar lists "Model" and "Layout1"; the paper layout is drawn.
click_in "$main" 264 51
sleep 1
shot layout-chooser
xdotool key Down Return
sleep 2
shot paper-layout
[ "$(changed "$model" "$last_shot" "$VIEW")" -gt 500 ] || fail "choosing the paper layout changed nothing"
[ "$(changed "$model" "$last_shot" 60x22+232+40)" -gt 20 ] || fail "the layout chooser does not show the layout"
# Three viewports on the model's texts: the upper left one shows both layers, the lower left one freezes
# Layer 1, the lower right one Layer 2 (so green stays on the left half, red reaches the right one).
read -r reds _ _ red_right _ < <(shot_pixels "$last_shot" red "$DRAWING_AREA")
read -r greens _ _ green_right _ < <(shot_pixels "$last_shot" lime "$DRAWING_AREA")
middle=$((224 + 1050 / 2))
[ "$reds" -gt 0 ] && [ "$greens" -gt 0 ] || fail "the paper layout's viewports show nothing of the model"
[ "$red_right" -gt "$middle" ] || fail "the lower right viewport does not show Layer 1"
[ "$green_right" -lt "$middle" ] || fail "the lower right viewport shows Layer 2, which it freezes"

# 3. A PDF through Open: first page, page panel, Next, typed page numbers.
tabs_before=$last_shot
click_in "$main" 21 52
open_in_dialog "$docs/pages.pdf"
sleep 2
shot pdf-opened
page1=$last_shot
[ "$(changed "$tabs_before" "$page1" "$TABS")" -gt 100 ] || fail "the PDF got no tab"
above "$(share_of "$page1" "$VIEW" "$PAPER")" 0.3 || fail "no page of the PDF is shown"
row1=$(selected_page_row)
[ -n "$row1" ] || fail "the page panel does not show the current page"
click_in "$main" 259 52
sleep 1
shot pdf-next-page
page2=$last_shot
[ "$(changed "$page1" "$page2" "$VIEW")" -gt 500 ] || fail "Next did not turn the page"
row2=$(selected_page_row)
[ -n "$row2" ] && [ "$row2" -gt "$row1" ] || fail "the page panel did not follow to page 2"
# The page field keeps typed numbers to the document.
click_in "$main" 205 52
xdotool key ctrl+a
xdotool type "0"
sleep 1
shot pdf-page-0-shows-page-1
[ "$(changed "$page2" "$last_shot" "$VIEW")" -gt 500 ] || fail "page 0 left the second page shown"
[ "$(selected_page_row)" = "$row1" ] || fail "page 0 did not select the first page in the panel"
xdotool key ctrl+a
xdotool type "9"
sleep 1
shot pdf-page-9-shows-page-3
row3=$(selected_page_row)
[ -n "$row3" ] && [ "$row3" -gt "$row2" ] || fail "page 9 did not show the last page"

# The PDF turned. Page 2, zoomed in with the wheel over the page; Rotate turns it a quarter, and the scroll
# bars span the turned page at once: the wheel over the vertical bar scrolls it, the page stays.
xdotool key ctrl+a
xdotool type "2"
sleep 1
shot pdf-page-2-again
[ "$(selected_page_row)" = "$row2" ] || fail "page 2 is not shown again"
wheel_in "$main" 640 400 4 3
sleep 1
shot pdf-page-2-zoomed-in
for turn in 90 270; do
  for _ in $(seq $((turn == 90 ? 1 : 2))); do
    click_in "$main" $ROTATE 52
    sleep 1
  done
  shot pdf-turned-$turn
  turned=$last_shot
  wheel_in "$main" $VBAR 400 5 3
  sleep 1
  shot pdf-turned-$turn-scrolled
  [ "$(changed "$turned" "$last_shot" "$VIEW")" -gt 500 ] ||
    fail "the wheel did not scroll the page turned $turn degrees"
  [ "$(selected_page_row)" = "$row2" ] || fail "scrolling the page turned $turn degrees left page 2"
done

# 4. A PNG through Open: the picture, and no page panel.
tabs_before=$last_shot
click_in "$main" 21 52
open_in_dialog "$docs/picture.png"
sleep 2
shot png-opened
[ "$(changed "$tabs_before" "$last_shot" "$TABS")" -gt 100 ] || fail "the picture got no tab"
above "$(share_of "$last_shot" "$VIEW" "$PAPER")" 0.5 || fail "the picture is not shown"
[ -z "$(selected_page_row)" ] || fail "the page panel stays for a picture"

# A PDF cut short parses, but no page of it is left: refused as any unreadable file, no tab.
tabs_before=$last_shot
click_in "$main" 21 52
open_in_dialog "$work/cut-short.pdf"
refusal=$(window 20 Prompt) || fail "the PDF cut short was not refused with a message"
sleep 1
shot pdf-cut-short-refused
[ "$(changed "$tabs_before" "$last_shot" "$TABS")" -lt 100 ] || fail "the PDF cut short got a tab"
xdotool windowfocus --sync "$refusal" 2>/dev/null || true
xdotool key Return
window_gone 20 "$refusal" || fail "the message about the PDF cut short did not close"

# Help ("?" on the quick access bar): without a desktop program for PDF files, HELP.pdf opens in a tab.
if command -v xdg-open >/dev/null; then
  echo "road-a: Help skipped: this desktop has xdg-open, which shows HELP.pdf outside the program"
elif [ ! -f "$(dirname "$BIN")/HELP.pdf" ]; then
  echo "road-a: Help skipped: no HELP.pdf beside the program (mutool, scripts/install-deps)"
else
  sleep 1
  shot before-help
  tabs_before=$last_shot
  click_in "$main" "${HELP_X:-14}" "${HELP_Y:-16}"
  for _ in $(seq 20); do
    sleep 1
    import -window root "$TMPDIR/help.png"
    [ "$(changed "$tabs_before" "$TMPDIR/help.png" "$TABS")" -gt 100 ] && break
  done
  shot help-in-own-viewer
  [ -z "$(windows_named Prompt)" ] || fail "Help said that nothing could show its document"
  [ "$(changed "$tabs_before" "$last_shot" "$TABS")" -gt 100 ] || fail "the help document got no tab"
  above "$(share_of "$last_shot" "$VIEW" "$PAPER")" 0.3 || fail "no page of the help document is shown"
fi

# 5. A second start with a drawing: handed over (the second process ends with -1), opened in a tab.
tabs_before=$last_shot
set +e
"$BIN" "$docs/holes.dxf" >"$work/second.log" 2>&1
second=$?
set -e
[ "$second" -eq 255 ] || fail "the second start ended with $second, not 255"
sleep 3
shot handed-over
[ "$(changed "$tabs_before" "$last_shot" "$TABS")" -gt 100 ] || fail "the handed-over drawing got no tab"
above "$(share_of "$last_shot" "$VIEW" "$DRAWING")" 0.5 || fail "the handed-over drawing is not shown"

# 6. The probe drawing through Open, shown once its tab holds a drawing that no longer changes.
# Waits up to $1 seconds for the view to show a drawing that has settled; the last screenshot shows it.
wait_drawing() {
  local shown=""
  for _ in $(seq "$1"); do
    sleep 1
    shot "$2"
    if [ -n "$shown" ] && [ "$(changed "$shown" "$last_shot" "$VIEW")" -lt 20 ] &&
      above "$(share_of "$last_shot" "$VIEW" "$DRAWING")" 0.5; then
      return 0
    fi
    shown=$last_shot
  done
  return 1
}
# The blue of a wide polyline: far more pixels than a hairline over its box would give.
wide_blue() {
  local n l t r b
  read -r n l t r b < <(shot_pixels "$last_shot" blue "$DRAWING_AREA")
  [ "$n" -gt 0 ] || fail "$1: the wide polyline is not shown"
  [ "$n" -gt $((2 * (r - l + b - t))) ] || fail "$1: the wide polyline is a hairline ($n pixels in $((r - l + 1)) x $((b - t + 1)))"
}
tabs_before=$last_shot
click_in "$main" 21 52
open_in_dialog "$docs/probe.dxf"
wait_drawing 30 probe-opening || fail "the probe drawing is not shown"
shot probe-model
# The wipeout covers the middle of the red bar: a column through the bar's middle holds no red.
read -r reds red_l red_t red_r red_b < <(shot_pixels "$last_shot" red "$DRAWING_AREA")
[ "$reds" -gt 0 ] || fail "the probe's red bar is not shown"
middle=$(((red_l + red_r) / 2))
read -r covered _ < <(shot_pixels "$last_shot" red "3x$((red_b - red_t + 1))+$((middle - 1))+$red_t")
[ "$covered" -eq 0 ] || fail "the wipeout does not cover the red bar ($covered red pixels in its middle)"
wide_blue "model space"
# Its texts, placed by the blue polyline, which with its width covers world x 200 to 241 and y 109 to 130.
read -r _ blue_l blue_t blue_r blue_b < <(shot_pixels "$last_shot" blue "$DRAWING_AREA")
screen_x() { awk -v w="$1" -v l="$blue_l" -v r="$blue_r" 'BEGIN { printf "%d", l + (w - 200) * (r - l + 1) / 41 }'; }
screen_y() { awk -v w="$1" -v t="$blue_t" -v b="$blue_b" 'BEGIN { printf "%d", t + (130 - w) * (b - t + 1) / 21 }'; }
# The white text in a world box (x0 y0 x1 y1): its pixel count and screen box.
white_in() {
  local l t r b
  l=$(screen_x "$1") b=$(screen_y "$2") r=$(screen_x "$3") t=$(screen_y "$4")
  shot_pixels "$last_shot" white "$((r - l))x$((b - t))+$l+$t" 30
}
# Bullets whose paragraph code has no comma before its tab stop (\pxi-3,l4t4;) stand inside their box, whose
# left side is at x 260.
read -r hanging _ < <(white_in 250 126 259 147)
read -r bullets _ < <(white_in 259 126 266 147)
[ "$bullets" -gt 0 ] || fail "the probe's bullets are not shown"
[ "$hanging" -eq 0 ] || fail "the probe's bullets hang left of their box ($hanging white pixels)"
# A justified paragraph of four lines: TOP PITCH DROP HEIGHT (a line's ink from TOP - k * PITCH - DROP, HEIGHT
# high), LEFT RIGHT (the strip searched), FLUSH (the first three lines reach it) LAST (the last line stops
# short of it), NAME.
justified_paragraph() {
  local line foot line_r
  for line in 0 1 2 3; do
    foot=$(awk "BEGIN { print $1 - $line * $2 - $3 }")
    read -r _ _ _ line_r _ < <(white_in "$5" "$foot" "$6" "$(awk -v f="$foot" -v h="$4" 'BEGIN { print f + h }')")
    if [ "$line" -lt 3 ]; then
      [ "$line_r" -ge "$(screen_x "$7")" ] || fail "line $line of the probe's $9 does not end at its box's side"
    else
      [ "$line_r" -lt "$(screen_x "$8")" ] || fail "the last line of the probe's $9 is spread"
    fi
  done
}
# A justified paragraph (tops of its lines 25/6 apart from y 124): its lines but the last end at the box's
# right side, x 320; its last line stands as a left-aligned one.
justified_paragraph 124 25/6 2.3 2.1 258 322 317 310 "justified paragraph"
# A note whose words are bound by non-breaking spaces (\~), in a box from x 250 to 270 (tops of its lines 25/6
# apart from y 22): its lines break only at the plain spaces, the bound "Bravo Charlie" one line past the box's
# side, four lines in all.
note_line() {
  local foot
  foot=$(awk -v k="$1" 'BEGIN { print 22 - k * 25 / 6 - 2.3 }')
  white_in 251 "$foot" 300 "$(awk -v f="$foot" 'BEGIN { print f + 2.1 }')"
}
read -r _ _ _ alpha_r _ < <(note_line 0)
read -r _ _ _ bound_r _ < <(note_line 1)
read -r fifth _ < <(note_line 4)
[ "$alpha_r" -gt 0 ] && [ "$alpha_r" -lt "$(screen_x 266)" ] || fail "the probe's bound note does not begin with its first word alone"
[ "$bound_r" -ge "$(screen_x 271)" ] || fail "the probe's bound note breaks at a non-breaking space"
[ "$fifth" -eq 0 ] || fail "the probe's bound note takes more than four lines"
# A justified paragraph hanging from its box's top right corner, the box from x 305 to 345 (tops of its lines
# 10/3 apart from y 22): its lines but the last end at the box's right side; its last line is not spread.
justified_paragraph 22 10/3 1.85 1.7 303 347 343 330 "right-anchored justified paragraph"
# Two leaders' arrows: the upper leg of the _Open30 arrow runs from its tip at (215, 60) to (225, 62.7), and
# the user block's circle (radius 5 about (260, 60)) reaches down to y 55; the leader lines stay at y 60.
read -r open30 _ < <(white_in 219 61.2 224 62.6)
[ "$open30" -gt 0 ] || fail "the probe's _Open30 leader arrow is not shown"
read -r pin _ < <(white_in 257 54.5 263 56)
[ "$pin" -gt 0 ] || fail "the probe's leader arrow block is not shown"
# Its layouts: Model and TwoViews.
model=$last_shot
click_in "$main" 264 51
sleep 1
xdotool key Down Return
wait_drawing 30 probe-layout-drawing || fail "the probe's layout is not shown"
shot probe-layout
[ "$(changed "$model" "$last_shot" "$VIEW")" -gt 500 ] || fail "choosing the probe's layout changed nothing"
wide_blue "the layout's viewports"

# 7. Closed and started again without a file, never logged in: the directory view shows the last folder.
close_program
desktop=$HOME/Documents/Harlo/HarlDiffer/DefaultDesktop/Desktop.ini
grep -qx "lastdir=$docs" "$desktop" 2>/dev/null || fail "the last folder was not saved ($desktop)"
start_program
shot restarted-dir-view
! grep -q "POST /api/client-authenticate" "$work/fake.log" || fail "the road logged in; it must not"
above "$(share_of "$last_shot" "$VIEW" "$EMPTY")" 0.9 || fail "a restart without a file shows a document"
folder_row=$(row_of "$last_shot" 120 95 770 "$SELECTED")
# The folders on the way are listed in the background; the view scrolls once they are.
for _ in $(seq 30); do
  [ -n "$folder_row" ] && break
  sleep 1
  shot restarted-dir-view-loading
  folder_row=$(row_of "$last_shot" 120 95 770 "$SELECTED")
done
[ -n "$folder_row" ] || fail "the directory view does not select the last folder"
# The tree follows the folder while the folders around it are still listed: click once it has settled.
for _ in $(seq 10); do
  sleep 1
  shot restarted-dir-view-settled
  row=$(row_of "$last_shot" 120 95 770 "$SELECTED")
  [ -n "$row" ] && [ "$row" = "$folder_row" ] && break
  [ -n "$row" ] && folder_row=$row
done
# Its files follow the folder, one row each; the first of them is opened by a double click.
click_in "$main" 120 $((folder_row + 21))
sleep 0.5
xdotool click --repeat 2 --delay 80 1
# Opened once the view shows a drawing (a loaded machine takes longer to read it).
for _ in $(seq 30); do
  sleep 1
  import -window root "$TMPDIR/dir-view-open.png"
  above 0.05 "$(share_of "$TMPDIR/dir-view-open.png" "$VIEW" "$EMPTY")" && break
done
shot opened-from-dir-view
above 0.05 "$(share_of "$last_shot" "$VIEW" "$EMPTY")" || fail "a double click in the directory view opened nothing"

# 8. The drawing of 10^6 entities: its tab is there at once and shows the progress while a worker reads
#    it; meanwhile the window answers (the first tab can be chosen); then the drawing is shown.
BIGDXF=$(dirname "$BIN")/bigdxf
if [ ! -x "$BIGDXF" ]; then
  echo "road-a: step 8 skipped: no $BIGDXF to write the drawing of 10^6 entities"
else
  "$BIGDXF" "$docs/big.dxf" 1000000 >/dev/null || fail "bigdxf could not write the drawing"
  first_document=$last_shot
  click_in "$main" 21 52
  open_in_dialog "$docs/big.dxf"
  sleep 1.5
  shot big-dxf-reading
  reading=$last_shot
  [ "$(changed "$first_document" "$reading" "$TABS")" -gt 100 ] ||
    fail "the big drawing got no tab while it is read (the window waits for the read)"
  # The first tab (the file opened from the directory view) while the drawing is still being read.
  click_in "$main" 260 87
  sleep 1
  shot first-tab-while-reading
  [ "$(changed "$reading" "$last_shot" "$VIEW")" -gt 500 ] || fail "the window did not answer while reading"
  # Back to the big drawing's tab, the second one; it is shown once read.
  click_in "$main" 400 87
  shown=
  for _ in $(seq 90); do
    sleep 2
    shot big-dxf-waiting
    # Read and drawn: the drawing's background is back beside it (the progress pages are white), and the
    # picture no longer changes.
    if [ -n "$shown" ] && [ "$(changed "$shown" "$last_shot" "$VIEW")" -lt 20 ] &&
      above "$(share_of "$last_shot" "$VIEW" "$DRAWING")" 0.05; then
      break
    fi
    rm -f "$shown"
    shown=$last_shot
  done
  shot big-dxf-read
  above "$(share_of "$last_shot" "$VIEW" "$DRAWING")" 0.05 || fail "the big drawing is not shown"
  above 0.9 "$(share_of "$last_shot" "$VIEW" "$DRAWING")" || fail "the big drawing shows nothing"
fi

# 9. The continuous PDF viewer: page 2 marked, zoomed in and out about the middle with Ctrl and the wheel.
DEMO=$(dirname "$BIN")/pdfviewer_demo
GREEN='rgb(2,142,71)' # the annotations' frames
if [ ! -x "$DEMO" ]; then
  echo "road-a: step 9 skipped: no $DEMO"
else
  "$DEMO" --show "$docs/pages.pdf" 2 >"$work/demo.log" 2>"$work/demo.err" &
  pids+=($!)
  demo=$(window 30 pdfviewer_demo) || fail "the continuous viewer did not appear"
  wait_log 30 "Page 2 of 3, zoom 100 %" "$work/demo.log" || fail "the continuous viewer does not show page 2"
  eval "$(xdotool getwindowgeometry --shell "$demo")"
  DEMO_VIEW=$((WIDTH - 20))x$((HEIGHT - 50))+$X+$((Y + 30))
  sleep 1
  shot continuous-page-2
  read -r marks0 left0 _ right0 _ < <(shot_pixels "$last_shot" "$GREEN" "$DEMO_VIEW")
  [ "$marks0" -gt 300 ] || fail "the annotations of page 2 are not shown"
  for zoom in "4 1 120" "5 2 80"; do
    set -- $zoom
    wheel_in "$demo" 450 500 "$1" "$2" ctrl
    wait_log 10 "zoom $3 %" "$work/demo.log" || fail "Ctrl and the wheel did not zoom to $3 %"
    sleep 1
    shot continuous-zoom-$3
    [ "$(tail -n 1 "$work/demo.log")" = "Page 2 of 3, zoom $3 %" ] ||
      fail "zoomed to $3 %, the viewer left page 2: $(tail -n 1 "$work/demo.log")"
    read -r marks left _ right _ < <(shot_pixels "$last_shot" "$GREEN" "$DEMO_VIEW")
    [ "$marks" -gt 200 ] || fail "zoomed to $3 %, the annotations are gone"
    # The frames scale with the page: wider at 120 %, narrower at 80 %.
    width=$((right - left)) width0=$((right0 - left0))
    if [ "$3" -gt 100 ]; then
      [ $((width * 100)) -gt $((width0 * 110)) ] || fail "the annotations did not grow with the zoom"
    else
      [ $((width * 100)) -lt $((width0 * 90)) ] || fail "the annotations did not shrink with the zoom"
    fi
  done
fi
echo "road-a: passed"

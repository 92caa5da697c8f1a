#!/usr/bin/env bash
# Road (c): compare two pictures, then two PDF pages, in the program.
#   1. The program starts with qcad_flange_png_small.a.png; the viewer shows it.
#   2. Compare on the viewer's tool bar; in the compare dialog the right view's Open picks .b.png.
#   3. The compare window shows the overlay of both pictures, fitted.
#   4. Compare marks the differences: red and green only where the pictures differ (the corpus gives the
#      area); the compare log (data.xml) holds the run under "[img]a.png<->b.png".
#   5. Coincide: a drag of (15,-4) screen pixels and four presses of the Right key move picture 2, each move
#      comparing again; picture 2 follows the pointer, so the drag is (15,-4) at the overlay's zoom in picture
#      pixels, and Compare logs the run with that offset plus (4,0).
#   6. The viewer opens qcad_flange_pdf_2016.a.pdf (Open), Compare picks .b.pdf: the compare window comes to
#      the front with the pair.
#   7. The PDF render size goes from 2000 to 3000: the view keeps the same part of the page; Compare marks
#      the changed area and logs "[img]a.pdf<->b.pdf" with render size 3000, beside the picture run.
#   8. Both comparisons are tabs at the foot of the compare window, named after their pairs: the picture
#      pair's tab brings it back.
#   9. Its close button closes it: the PDF pair's tab is the one left.
#  10. The viewer opens qcad_flange_lines.a.dxf, Compare picks .b.dxf: a drawing comparison in a tab of its
#      own.
#  11. In its compare list, the picture run: it opens in a new picture comparison tab, compared at its
#      logged offset (no drawing fails to open); the drawing tab still shows its drawings.
#  12. The flange pictures on off-white paper (grey 245) and as screenshots on a dark background: Compare marks
#      the changed area, as on white paper.
#  13. Two JPEG savings of one picture (quality 92 and 70): Compare marks specks at line edges at most, not the
#      page all over.
#  14. One sheet as two PDF pages, the page grown from 400 x 300 to 500 x 400 points with a line and a circle
#      added, and a title block and a line on the grown part: both pages at one scale, the additions and the
#      grown part's ink marked, nothing else.
#  15. The flange pictures at 1.8 times their size, Compare pressed at once when the comparison opens (kept
#      until both are read), then picture 2 dragged by 100 screen pixels with the overlay at about a third:
#      it follows the pointer, and the logged offset is the drag in picture pixels.
#  16. A phone photo of the changed flange picture, stored on its side with EXIF orientation 6: upright in the
#      viewer and in the comparison with the PNG, which marks the changed area (and JPEG specks at most).
#  17. Pictures of one drawing of two sizes, 600 x 600 and 800 x 300: what lies over no picture of the other
#      (a circle of picture 1 below picture 2, a third circle of picture 2 right of picture 1) is marked green
#      and red in the overlay; where they overlap nothing is marked. Then 2-Up shows the pair side by side,
#      and AutoFit shows each picture whole in its view (picture 2's third circle too).
#  18. A picture whose drawing is moved by (+120,+150) against picture 1, lined up by the offset (-120,-150)
#      typed in the parameters: Compare marks nothing, and 2-Up shows a feature (a blue square) at one place
#      in both views after AutoFit, zoomed in on it and with view 2 moved.
#  19. A picture of a PDF page 1000 pixels wide as drawing 1 and the page as drawing 2: at PDF render size
#      1000 the page is rendered 1000 pixels wide too, and Compare marks nothing but specks.
#  20. Input while a comparison runs, on pictures of the flange PDF pair 10000 pixels wide (read with the window
#      answering): one click on the x offset box's up arrow while "comparing" shows steps the offset once;
#      with Coincide on, picture 2 dragged by 60 screen pixels while the next comparison runs, then the pointer
#      moved on with no button held: the drag ended at its release. Compare logs (1 + the drag, 0).
#  21. The huge pair's files written again (so they are read anew), the run listed before it chosen in the
#      Compare List, then the huge run (double-clicks), and Compare clicked at once: while the pictures are
#      read, the overlay shows the read's page ("Reading huge.a.png ..." with its moving bar and Cancel); once
#      both are read, Compare logs the run at its logged offset.
# Screenshots of every step go to $E2E_SHOTS/road-c. Points are measured from each window's corner (no
# window manager runs: the windows keep their own sizes, 1280 x 800 at the screen's corner).
ROAD=road-c
source "$(dirname "$0")/e2e-lib.bash"
data=$(cd "${CONTRAVA_DATA_DIR:-$repo/../shared/data}" 2>/dev/null && pwd) ||
  { echo "road-c: skipped: the drawing corpus (../shared/data) is absent"; exit 0; }
PNG_A=$data/images/qcad_flange_png_small.a.png
PNG_B=$data/images/qcad_flange_png_small.b.png
PDF_A=$data/pdf/qcad_flange_pdf_2016.a.pdf
PDF_B=$data/pdf/qcad_flange_pdf_2016.b.pdf
DXF_A=$data/dxf-pairs/qcad_flange_lines.a.dxf
DXF_B=$data/dxf-pairs/qcad_flange_lines.b.dxf
for f in "$PNG_A" "$PNG_B" "$PDF_A" "$PDF_B" "$DXF_A" "$DXF_B"; do
  [ -f "$f" ] || { echo "road-c: skipped: $f is absent (the drawing corpus, ../shared/data)"; exit 0; }
done
compare_log=$XDG_DATA_HOME/Harlo/Contrava/data/data.xml

# Viewer window: the frame tool bar's Open and Compare. Compare dialog: the right view's Open button.
OPEN_AT="21 52" COMPARE_AT="55 52" PICK_AT="599 311"
# Compare window: its tool bar, the overlay (left of the parameters dock, above the comparisons' tabs at the
# window's foot) and the parameters dock's render-size box.
RUN_AT="43 51" COINCIDE_AT="617 51" OVERLAY=780x640+252+100 RENDER_BOX_AT="1210 148"
# Its AutoFit and 2-Up; with 2-Up on, the two file views side by side above the overlay (under their title bars).
AUTOFIT_AT="1019 52" TWO_UP_AT="1102 52" SIDE1=380x290+252+110 SIDE2=380x290+648+110
# The parameters dock's offset boxes, and the x box's up arrow.
X_BOX_AT="1210 203" Y_BOX_AT="1210 231" X_UP_AT="1254 198"
# The compare window's whole area on the screen.
COMPARE_WINDOW=1280x800+0+0
# Its comparisons' tabs share the window's width at its foot; the compare list's first record.
TABS_Y=761 TABS_WIDTH=1280 LIST_ROWS=230x30+2+98 FIRST_RECORD_AT="90 115" FIRST_RECORD_FIRST_RUN_AT="90 130"
# The compare list's rows (under its title) and the colour of its selected row.
LIST_AREA=230x600+2+98 LIST_SELECTED='rgb(48,140,198)'
# The page of a picture read under way: its background and its moving bar.
READ_PAGE='rgb(239,239,239)' READ_BAR='rgb(53,155,219)'
# The viewer's page area, under its tab row.
VIEWER_AREA=1050x670+224+104

# The compare log's runs, one line each: record name, file 1, file 2, x offset, y offset, render size.
runs() {
  [ -f "$compare_log" ] || return 0
  python3 - "$compare_log" <<'PY'
import sys, xml.etree.ElementTree as ET
for record in ET.parse(sys.argv[1]).getroot().iter("record"):
    for run in record.iter("compareinfo"):
        o = run.find("options")
        print("|".join([record.get("name"), record.findtext("file1"), record.findtext("file2"),
                        o.findtext("xoff"), o.findtext("yoff"), o.findtext("rendersize")]))
PY
}
wait_run() {
  local now
  for _ in $(seq $(($1 * 10))); do
    now=$(runs 2>/dev/null || true)
    grep -qxF "$2" <<<"$now" && return 0
    sleep 0.1
  done
  return 1
}
# The overlay's page (white, or the colour PAGE_COLOUR names) and the comparer's marks (pure red, pure green)
# on a fresh screenshot.
grab() { import -window root "$work/now.png"; }
page_box() { shot_pixels "$work/now.png" "${PAGE_COLOUR:-white}" "$OVERLAY" 3; }
marks() {
  { shot_pixels "$work/now.png" red "$OVERLAY"; shot_pixels "$work/now.png" lime "$OVERLAY"; } |
    awk '$1 > 0 { if (!s || $2 < l) l = $2; if (!s || $3 < t) t = $3; if (!s || $4 > r) r = $4
                  if (!s || $5 > b) b = $5; s = 1 }
         { n += $1 } END { print n + 0, l + 0, t + 0, (s ? r : -1), (s ? b : -1) }'
}
# Waits up to $1 seconds until the measure $2 (page_box, marks) of a fresh screenshot counts at least $3;
# prints the last count and box.
wait_shot() {
  local found="0"
  for _ in $(seq "$1"); do
    grab
    found=$($2)
    [ "${found%% *}" -ge "$3" ] && break
    sleep 1
  done
  echo "$found"
  [ "${found%% *}" -ge "$3" ]
}
# The page is measured once it has settled: a view that is still fitting shows it at another size.
wait_page() {
  local found previous=""
  for _ in $(seq "$1"); do
    found=$(wait_shot "$1" page_box "$2") || break
    [ "$found" = "$previous" ] && break
    previous=$found
    sleep 1
  done
  read -r page_n page_l page_t page_r page_b <<<"$found"
  [ "$page_n" -ge "$2" ] && [ "$found" = "$previous" ]
}
# Waits up to $1 seconds for a run of the record line $2 whose offset is a drag of ($3,$4) screen pixels over
# a picture $5 pixels wide shown $6 screen pixels wide (within a pixel), plus ($7,0); sets moved_x, moved_y.
wait_moved_run() {
  local want_x want_y line x y
  want_x=$(awk -v d="$3" -v p="$5" -v s="$6" -v k="$7" 'BEGIN { v = d * p / s; printf "%d", (v < 0 ? v - 0.5 : v + 0.5) + k }')
  want_y=$(awk -v d="$4" -v p="$5" -v s="$6" 'BEGIN { v = d * p / s; printf "%d", (v < 0 ? v - 0.5 : v + 0.5) }')
  for _ in $(seq $(($1 * 10))); do
    while IFS= read -r line; do
      [ "${line%|*|*|*}" = "$2" ] || continue
      IFS='|' read -r _ _ _ x y _ <<<"$line"
      if [ $((x - want_x)) -ge -1 ] && [ $((x - want_x)) -le 1 ] && [ $((y - want_y)) -ge -1 ] && [ $((y - want_y)) -le 1 ]; then
        moved_x=$x moved_y=$y
        return 0
      fi
    done < <(runs 2>/dev/null || true)
    sleep 0.1
  done
  echo "road-c: expected an offset near ($want_x,$want_y)" >&2
  return 1
}
wait_marks() {
  local found
  found=$(wait_shot "$1" marks "$2")
  read -r mark_n mark_l mark_t mark_r mark_b <<<"$found"
  [ "$mark_n" -ge "$2" ]
}
# Fails unless the marks lie in the picture area (x0,y0)-(x1,y1) of a w x h picture shown in the page box,
# with $7 screen pixels of slack.
marks_within() {
  local l=$((page_l + $1 * (page_r - page_l) / $5 - $7)) t=$((page_t + $2 * (page_b - page_t) / $6 - $7))
  local r=$((page_l + $3 * (page_r - page_l) / $5 + $7)) b=$((page_t + $4 * (page_b - page_t) / $6 + $7))
  [ "$mark_l" -ge "$l" ] && [ "$mark_t" -ge "$t" ] && [ "$mark_r" -le "$r" ] && [ "$mark_b" -le "$b" ] ||
    fail "marks at ($mark_l,$mark_t)-($mark_r,$mark_b) leave the changed area ($l,$t)-($r,$b)"
}
# The mark pixels of the last screenshot inside the picture area (x0,y0)-(x1,y1) of a w x h picture shown in
# the page box, with $7 screen pixels of slack.
marks_inside() {
  local l=$((page_l + $1 * (page_r - page_l) / $5 - $7)) t=$((page_t + $2 * (page_b - page_t) / $6 - $7))
  local r=$((page_l + $3 * (page_r - page_l) / $5 + $7)) b=$((page_t + $4 * (page_b - page_t) / $6 + $7))
  local area="$((r - l + 1))x$((b - t + 1))+$l+$t"
  { shot_pixels "$work/now.png" red "$area"; shot_pixels "$work/now.png" lime "$area"; } | awk '{ n += $1 } END { print n + 0 }'
}
# Compare in the viewer, then the partner picked in the compare dialog.
compare_with() {
  local dialog="" waits
  # The viewer's commands do nothing while a modal box is up: a click that comes while the open dialog is
  # still going away is lost, and is made again (a click while the compare dialog is up does nothing). A
  # Compare that waits for its picture to be read says so in the log and is not repeated.
  for _ in 1 2 3; do
    waits=$(grep -c "Compare waits for" "$log" 2>/dev/null || true)
    click_in "$main" $COMPARE_AT
    dialog=$(window 5 Dialog) && break
    if [ "$(grep -c "Compare waits for" "$log" 2>/dev/null || true)" -gt "$waits" ]; then
      dialog=$(window 30 Dialog) && break
    fi
  done
  [ -n "$dialog" ] || fail "the compare dialog did not open"
  sleep 2
  shot "$2-compare-dialog"
  click_in "$dialog" $PICK_AT
  open_in_dialog "$1"
}
# Compare in the compare window; waits $1 seconds for the run $2 in the log and at least $3 mark pixels,
# then shoots $4.
compare_now() {
  click_in "$cmp" $RUN_AT
  wait_run "$1" "$2" || fail "the compare log has no run $2: $(runs)"
  wait_marks "$1" "$3" || fail "Compare marked nothing ($4)"
  shot "$4"
}
# Whether the window named $1 is stacked above the one named $2 (xwininfo lists the top one first).
stacked_above() {
  xwininfo -root -tree | awk -v a="\"$1\":" -v b="\"$2\":" '$2 == a { print "yes"; exit } $2 == b { exit }' |
    grep -q yes
}

# 1. The picture in the viewer.
start_program "$PNG_A"
shot png-in-viewer

# 2-3. Compare, the partner picked: the compare window with the overlay, fitted.
compare_with "$PNG_B" png
cmp=$(window 60 Compare) || fail "the compare window did not open"
wait_page 30 100000 || fail "the compare window shows no overlay"
shot png-overlay
[ $((page_r - page_l)) -ge 500 ] || fail "the overlay shows the pictures $((page_r - page_l)) pixels wide: not fitted"
overlay_l=$page_l overlay_t=$page_t overlay_r=$page_r overlay_b=$page_b

# 4. Compare: marks only in the changed area (614,443)-(937,719) of the 1024 x 768 pictures; logged.
PNG_RUN="[img]qcad_flange_png_small.a.png<->qcad_flange_png_small.b.png|$PNG_A|$PNG_B"
compare_now 20 "$PNG_RUN|0|0|2000" 5 png-compared
marks_within 614 443 937 719 1024 768 4
first_marks=$mark_n
echo "road-c: $first_marks mark pixels in ($mark_l,$mark_t)-($mark_r,$mark_b)"

# 5. Coincide: drag picture 2 by (15,-4), then four one-pixel steps to the right; each step compares.
click_in "$cmp" $COINCIDE_AT
sleep 0.5
xdotool windowfocus --sync "$cmp" 2>/dev/null || true
drag_in "$cmp" 650 400 665 396
sleep 1
shot png-dragged
xdotool key --delay 300 Right Right Right Right
sleep 2
wait_marks 20 $((first_marks * 10)) || fail "moving picture 2 did not compare again ($mark_n mark pixels)"
shot png-coincided
[ $((mark_r - mark_l)) -gt $(((overlay_r - overlay_l) / 2)) ] || fail "the moved picture is marked only in part"
click_in "$cmp" $RUN_AT
# The 1024-pixel-wide pictures span the overlay's page box: (15,-4) screen pixels in picture pixels.
wait_moved_run 20 "$PNG_RUN" 15 -4 1024 $((overlay_r - overlay_l + 1)) 4 ||
  fail "the run after the move is not logged at the drag in picture pixels plus (4,0): $(runs)"
PNG_MOVED="$PNG_RUN|$moved_x|$moved_y|2000"
echo "road-c: picture 2 moved to ($moved_x,$moved_y)"

# 6. The PDF pair. Without a window manager a click does not raise the viewer window: raised as a click
#    on it would.
xdotool windowraise "$main"
sleep 1
click_in "$main" $OPEN_AT
open_in_dialog "$PDF_A"
sleep 3
shot pdf-in-viewer
compare_with "$PDF_B" pdf
sleep 3
stacked_above Compare HarlDiffer || fail "the compare window stayed behind the viewer"
wait_page 30 100000 || fail "the compare window shows no PDF overlay"
shot pdf-overlay

# 7. Render size 3000: the page renders again and the view keeps the same part of it.
before="$page_l $page_t $page_r $page_b"
xdotool windowfocus --sync "$cmp" 2>/dev/null || true
click_in "$cmp" $RENDER_BOX_AT
xdotool key ctrl+a
xdotool type --delay 100 3000
xdotool key Return
sleep 3
wait_page 30 100000 || fail "the PDF overlay is gone after the new render size"
shot pdf-render-3000
read -r bl bt br bb <<<"$before"
for d in $((page_l - bl)) $((page_t - bt)) $((page_r - br)) $((page_b - bb)); do
  [ "${d#-}" -le 4 ] || fail "the view moved with the render size: ($before) -> ($page_l $page_t $page_r $page_b)"
done
PDF_RUN="[img]qcad_flange_pdf_2016.a.pdf<->qcad_flange_pdf_2016.b.pdf|$PDF_A|$PDF_B|0|0|3000"
# The comparison at 3000 pixels may take a while on a loaded machine.
compare_now 60 "$PDF_RUN" 200 pdf-compared
# The corpus's changed area at 60 dpi (702 x 496): (95,23)-(607,473).
marks_within 95 23 607 473 702 496 6
wait_run 1 "$PNG_MOVED" || fail "the picture pair's run changed: $(runs)"
# 8-11. The comparisons as tabs, and a logged picture run picked in a drawing comparison's list.
# The middle of tab $1 (from 0) of $2 tabs, and its close button.
tab_at() { echo $(((2 * $1 + 1) * TABS_WIDTH / (2 * $2))) $TABS_Y; }
tab_close_at() { echo $((($1 + 1) * TABS_WIDTH / $2 - 23)) $TABS_Y; }
# Whether the overlay's page has the picture pair's shape (1024 x 768; a PDF page here is 1.41 : 1).
shows_picture_pair() {
  wait_page 30 100000 || return 1
  local ratio=$((100 * (page_r - page_l) / (page_b - page_t)))
  [ "$ratio" -ge 128 ] && [ "$ratio" -le 138 ]
}
# The drawing views' dark background over most of the upper half of the window.
shows_drawings() {
  grab
  awk -v s="$(share_of "$work/now.png" 1000x300+250+120 'rgb(25,30,36)')" 'BEGIN { exit !(s > 0.5) }'
}
# Whether the compare list beside the comparison shows the logged runs (text on its first rows).
lists_runs() {
  grab
  awk -v d="$(convert "$work/now.png" -crop "$LIST_ROWS" +repage -colorspace gray -format '%[fx:standard_deviation]' info:)" \
    'BEGIN { exit !(d > 0.15) }'
}
compare_requests_for() { grep -c "Compare request: \"$1\" \"$2\"" "$work/program.log" || true; }
tabs_and_logged_runs() {
  # 8. Two comparisons, two tabs: the picture pair's brings it back.
  shot two-comparison-tabs
  shows_picture_pair && fail "the PDF pair's tab shows the picture pair"
  xdotool windowfocus --sync "$cmp" 2>/dev/null || true
  click_in "$cmp" $(tab_at 0 2)
  sleep 2
  shows_picture_pair || fail "the picture pair's tab did not bring it back"
  lists_runs || fail "the compare list did not come with the picture pair's tab"
  shot picture-pair-tab

  # 9. Its close button: the PDF pair's tab is left, in front.
  click_in "$cmp" $(tab_close_at 0 2)
  sleep 2
  shot picture-pair-tab-closed
  wait_page 30 100000 || fail "no comparison is shown after a tab closed"
  shows_picture_pair && fail "the picture pair's comparison is still shown after its tab closed"

  # 10. The drawing pair from the viewer: a drawing comparison in a second tab.
  xdotool windowraise "$main"
  sleep 1
  click_in "$main" $OPEN_AT
  open_in_dialog "$DXF_A"
  sleep 3
  compare_with "$DXF_B" dxf
  wait_log 60 "Compare request: \"$DXF_A\" \"$DXF_B\"" "$work/program.log" ||
    fail "the compare window did not get the drawing pair"
  for _ in $(seq 30); do shows_drawings && break; sleep 1; done
  shows_drawings || fail "the drawing comparison does not show its drawings"
  shot drawing-pair-tab

  # 11. The picture run in the drawing comparison's list: a picture comparison tab opens with it.
  local requests
  requests=$(compare_requests_for "$PNG_A" "$PNG_B")
  xdotool windowfocus --sync "$cmp" 2>/dev/null || true
  # The record is picked and opened with the Right key, which expands a collapsed record and leaves an expanded
  # one open (a Compare expands its record; a click on the arrow would close it again).
  click_in "$cmp" $FIRST_RECORD_AT
  xdotool key Right
  sleep 1
  shot compare-list-picture-run
  local X Y
  eval "$(xdotool getwindowgeometry --shell "$cmp")"
  xdotool mousemove $((X + ${FIRST_RECORD_FIRST_RUN_AT% *})) $((Y + ${FIRST_RECORD_FIRST_RUN_AT#* })) click --repeat 2 1
  for _ in $(seq 60); do [ "$(compare_requests_for "$PNG_A" "$PNG_B")" -gt "$requests" ] && break; sleep 0.5; done
  [ "$(compare_requests_for "$PNG_A" "$PNG_B")" -gt "$requests" ] ||
    fail "picking the picture run opened no picture comparison"
  shows_picture_pair || fail "the new tab does not show the picture pair"
  # Compared at the logged offset: the moved picture is marked across most of the page, as in step 5.
  wait_marks 30 $((first_marks * 10)) || fail "the picture run was not compared at its offset ($mark_n mark pixels)"
  shot picture-run-in-its-own-tab
  [ -z "$(windows_named Prompt)" ] || fail "a file failed to open"
  click_in "$cmp" $(tab_at 1 3)
  sleep 2
  shows_drawings || fail "the drawing comparison lost its drawings"
  lists_runs || fail "the compare list did not come with the drawing tab"
  shot drawing-tab-kept
}
tabs_and_logged_runs

# Raises the viewer window above the compare window, as a click on it would without a window manager.
raise_viewer() {
  xdotool windowraise "$main"
  for _ in $(seq 50); do stacked_above HarlDiffer Compare && return 0; sleep 0.1; done
  fail "the viewer window did not come to the front"
}
# The viewer opens $1 and compares it with $2 (picked in the compare dialog); the comparison comes up in the
# compare window, named $3 in the screenshots. Compare waits for a picture still being read.
open_and_compare() {
  raise_viewer
  click_in "$main" $OPEN_AT
  open_in_dialog "$1"
  compare_with "$2" "$3"
}
# The same, until the compare window has the pair's request (or 30 seconds have passed).
open_and_compare_waiting() {
  local requests
  requests=$(compare_requests_for "$1" "$2")
  open_and_compare "$1" "$2" "$3"
  for _ in $(seq 300); do
    [ "$(compare_requests_for "$1" "$2")" -gt "$requests" ] && break
    sleep 0.1
  done
}
# The record line of a pair compared without offset at render size 2000.
run_of() { echo "[img]$(basename "$1")<->$(basename "$2")|$1|$2|0|0|2000"; }
# Mark pixels seen in the overlay after Compare of the pair $1, $2 (the log holds the run): counted once the
# screen has settled.
settled_marks() {
  local found previous=""
  for _ in $(seq 10); do
    grab
    found=$(marks)
    [ "$found" = "$previous" ] && break
    previous=$found
    sleep 1
  done
  read -r mark_n mark_l mark_t mark_r mark_b <<<"$found"
}
fixtures=$work/fixtures
mkdir -p "$fixtures"

# 12. Off-white paper (grey 245) and a dark screen (grey 31 with lines of 219): the changed area is marked.
convert "$PNG_A" +level 0%,96% "$fixtures/offwhite.a.png"
convert "$PNG_B" +level 0%,96% "$fixtures/offwhite.b.png"
convert "$PNG_A" -negate +level 12%,86% "$fixtures/dark.a.png"
convert "$PNG_B" -negate +level 12%,86% "$fixtures/dark.b.png"
# The pair $1.a.png, $1.b.png on paper of grey $2 (named $3 in messages): compared, marked in the changed
# area about as much as the white pair.
paper_pair() {
  open_and_compare "$fixtures/$1.a.png" "$fixtures/$1.b.png" "$1"
  PAGE_COLOUR="rgb($2,$2,$2)" wait_page 30 100000 || fail "the $3 pair shows no overlay"
  shot "$1-overlay"
  compare_now 20 "$(run_of "$fixtures/$1.a.png" "$fixtures/$1.b.png")" 5 "$1-compared"
  marks_within 614 443 937 719 1024 768 4
  echo "road-c: $3 paper: $mark_n mark pixels in ($mark_l,$mark_t)-($mark_r,$mark_b)"
  [ "$mark_n" -ge $((first_marks / 2)) ] || fail "the $3 pair is marked less than the white one ($mark_n, $first_marks)"
}
paper_pair offwhite 245 off-white
paper_pair dark 31 dark

# 13. Two JPEG savings of one picture: compression noise is no difference.
convert "$PNG_A" -quality 92 "$fixtures/flange.q92.jpg"
convert "$PNG_A" -quality 70 "$fixtures/flange.q70.jpg"
open_and_compare "$fixtures/flange.q92.jpg" "$fixtures/flange.q70.jpg" jpeg
wait_page 30 100000 || fail "the JPEG pair shows no overlay"
click_in "$cmp" $RUN_AT
wait_run 20 "$(run_of "$fixtures/flange.q92.jpg" "$fixtures/flange.q70.jpg")" || fail "the JPEG pair's run is not logged: $(runs)"
settled_marks
shot jpeg-compared
# Specks where an edge pixel falls just past the paper's margin in one saving only; not the page all over.
speck_limit=$(((page_r - page_l) * (page_b - page_t) / 1000))
echo "road-c: two JPEG qualities: $mark_n mark pixels (at most $speck_limit)"
[ "$mark_n" -le "$speck_limit" ] || fail "the JPEG savings of one picture are marked: $mark_n mark pixels"

# 14. PDF pages of different sizes: the additions only, at (60,50)-(340,195) of the grown 500 x 400 page.
convert "$PNG_B" -rotate -90 -quality 95 "$fixtures/photo-stored.jpg"
python3 "$e2e_here/road-c-fixtures.py" "$fixtures" "$fixtures/photo-stored.jpg"
open_and_compare "$fixtures/sheet-small.pdf" "$fixtures/sheet-grown.pdf" sheets
wait_page 30 100000 || fail "the PDF pages of two sizes show no overlay"
shot sheets-overlay
compare_now 20 "$(run_of "$fixtures/sheet-small.pdf" "$fixtures/sheet-grown.pdf")" 5 sheets-compared
settled_marks
# The grown part has no paper of the small page under it: its title block (410,330)-(490,390) and its line
# (20,350)-(380,350) are ink only in the grown page, marked like the additions. Nothing else is marked.
added=$(marks_inside 60 50 340 195 500 400 6)
block=$(marks_inside 410 330 490 390 500 400 6)
line=$(marks_inside 20 350 380 350 500 400 6)
echo "road-c: pages of two sizes: $mark_n mark pixels: $added at the additions, $block at the grown part's title block, $line at its line"
[ "$added" -ge 5 ] || fail "the additions to the grown page are not marked ($added mark pixels)"
[ "$block" -ge 50 ] && [ "$line" -ge 50 ] ||
  fail "the ink on the grown part of the page is not marked (title block $block, line $line mark pixels)"
[ $((mark_n - added - block - line)) -le 10 ] ||
  fail "$((mark_n - added - block - line)) mark pixels lie outside the additions and the grown part's ink"

# 15. Large pictures: Compare pressed as soon as the comparison opens is kept until both are read; then picture
#     2 dragged at about a third of its size follows the pointer.
convert "$PNG_A" -filter point -resize 180% "$fixtures/large.a.png"
convert "$PNG_B" -filter point -resize 180% "$fixtures/large.b.png"
large_w=$(identify -format %w "$fixtures/large.a.png")
LARGE_RUN="[img]large.a.png<->large.b.png|$fixtures/large.a.png|$fixtures/large.b.png"
open_and_compare_waiting "$fixtures/large.a.png" "$fixtures/large.b.png" large
sleep 0.4
click_in "$cmp" $RUN_AT
wait_run 60 "$LARGE_RUN|0|0|2000" || fail "Compare pressed as the comparison opened was lost: $(runs)"
wait_page 30 100000 || fail "the large pair shows no overlay"
large_l=$page_l large_r=$page_r
wait_marks 20 5 || fail "Compare pressed as the comparison opened marked nothing"
shot large-compared-at-once
echo "road-c: the large pictures are shown at $(((large_r - large_l + 1) * 100 / large_w)) % of their size"
click_in "$cmp" $COINCIDE_AT
sleep 0.5
xdotool windowfocus --sync "$cmp" 2>/dev/null || true
drag_in "$cmp" 500 300 600 300
# Picture 2 a third of the page away from picture 1: marked nearly all over, and picture 1's ink left of
# where picture 2 now begins (about 100 screen pixels in) too: no picture 2 lies over it.
wait_marks 20 $((first_marks * 10)) || fail "dragging picture 2 did not compare again ($mark_n mark pixels)"
settled_marks
shot large-dragged-100-pixels
echo "road-c: after the drag, marks from x=$mark_l; picture 1 from x=$large_l, picture 2 from about x=$((large_l + 100))"
[ "$mark_l" -le $((large_l + 90)) ] || fail "picture 1's ink that the dragged picture 2 left bare is not marked"
click_in "$cmp" $RUN_AT
wait_moved_run 20 "$LARGE_RUN" 100 0 "$large_w" $((large_r - large_l + 1)) 0 ||
  fail "the drag of 100 screen pixels is not logged in picture pixels: $(runs)"
echo "road-c: a drag of 100 screen pixels moved picture 2 by $moved_x picture pixels"

# 16. A photo stored on its side (EXIF orientation 6): upright in the viewer and in the comparison.
raise_viewer
grab
cp "$work/now.png" "$work/before.png"
click_in "$main" $OPEN_AT
open_in_dialog "$fixtures/photo-sideways.jpg"
# Its tab shows another picture than the one before, a page once read, and settles.
previous="$work/before.png"
for _ in $(seq 30); do
  sleep 1
  grab
  read -r n l t r b < <(shot_pixels "$work/now.png" white "$VIEWER_AREA" 3)
  [ "$n" -gt 100000 ] && [ "$(changed "$work/before.png" "$work/now.png" "$VIEWER_AREA")" -gt 1000 ] &&
    [ "$(changed "$previous" "$work/now.png" "$VIEWER_AREA")" -eq 0 ] && break
  cp "$work/now.png" "$work/previous.png"
  previous="$work/previous.png"
done
shot photo-in-viewer
read -r n l t r b < <(shot_pixels "$last_shot" white "$VIEWER_AREA" 3)
[ "$n" -gt 100000 ] && [ $((r - l)) -gt $((b - t)) ] ||
  fail "the photo does not lie upright (landscape) in the viewer: ($l,$t)-($r,$b)"
compare_with "$PNG_A" photo
wait_page 30 100000 || fail "the photo and the picture show no overlay"
shot photo-overlay
[ $((page_r - page_l)) -gt $((page_b - page_t)) ] || fail "the photo does not lie upright in the comparison"
compare_now 20 "$(run_of "$fixtures/photo-sideways.jpg" "$PNG_A")" 5 photo-compared
# The changed area is marked; elsewhere, at most specks where the JPEG's thin light lines fall near the
# paper's margin.
inside=$(marks_inside 614 443 937 719 1024 768 4)
speck_limit=$(((page_r - page_l) * (page_b - page_t) / 1000))
echo "road-c: the upright photo against the picture: $inside mark pixels in the changed area, $((mark_n - inside)) elsewhere (at most $speck_limit)"
[ "$inside" -ge $((first_marks / 2)) ] || fail "the photo's change is not marked ($inside mark pixels)"
[ $((mark_n - inside)) -le "$speck_limit" ] || fail "the upright photo is marked outside the changed area"

# 17. Pictures of two sizes of one drawing, 600 x 600 and 800 x 300, from the top left corner of it.
convert -size 800x600 xc:white -fill none -stroke black -strokewidth 3 \
  -draw "circle 150,150 240,150" -draw "circle 450,150 540,150" -draw "circle 700,150 790,150" \
  -draw "circle 300,450 390,450" -draw "line 10,10 790,10" "$fixtures/drawing.png"
convert "$fixtures/drawing.png" -crop 600x600+0+0 +repage "$fixtures/tall.png"
convert "$fixtures/drawing.png" -crop 800x300+0+0 +repage "$fixtures/wide.png"
open_and_compare "$fixtures/tall.png" "$fixtures/wide.png" sizes
wait_page 30 100000 || fail "the pictures of two sizes show no overlay"
shot sizes-overlay
compare_now 20 "$(run_of "$fixtures/tall.png" "$fixtures/wide.png")" 5 sizes-compared
settled_marks
# The pixels of colour $1 in the last screenshot inside the area (x0,y0)-(x1,y1) of the 800 x 600 the two
# pictures span in the page box, $6 screen pixels in from its edges.
colour_inside() {
  local l=$((page_l + $2 * (page_r - page_l) / 800 + $6)) t=$((page_t + $3 * (page_b - page_t) / 600 + $6))
  local r=$((page_l + $4 * (page_r - page_l) / 800 - $6)) b=$((page_t + $5 * (page_b - page_t) / 600 - $6))
  shot_pixels "$work/now.png" "$1" "$((r - l + 1))x$((b - t + 1))+$l+$t" | awk '{ print $1 }'
}
lone2=$(colour_inside red 600 0 800 300 0)
lone1=$(colour_inside lime 0 300 600 600 0)
shared=$(marks_inside 0 0 600 300 800 600 -4)
echo "road-c: pictures of two sizes: $lone2 red right of picture 1, $lone1 green below picture 2, $shared marks where both lie, $mark_n in all"
[ "$lone2" -ge 100 ] || fail "picture 2's third circle, right of picture 1, is not marked red ($lone2)"
[ "$lone1" -ge 100 ] || fail "picture 1's circle below picture 2 is not marked green ($lone1)"
[ "$shared" -le 10 ] && [ $((mark_n - lone1 - lone2)) -le 10 ] ||
  fail "marks where both pictures show the same drawing ($shared; $((mark_n - lone1 - lone2)) beside the lone circles)"
# 2-Up: the pictures side by side, fitted, each as loaded; shot once the views have made room for them, both
# show their ink and the window has settled.
xdotool windowfocus --sync "$cmp" 2>/dev/null || true
grab
cp "$work/now.png" "$work/before.png"
click_in "$cmp" $TWO_UP_AT
for _ in $(seq 20); do
  sleep 1
  grab
  [ "$(changed "$work/before.png" "$work/now.png" "$SIDE1")" -gt 1000 ] && break
done
click_in "$cmp" $AUTOFIT_AT
side_ink() { shot_pixels "$work/now.png" black "$1" | awk '{ print $1 }'; }
sides_show_ink() { [ "$(side_ink "$SIDE1")" -ge 50 ] && [ "$(side_ink "$SIDE2")" -ge 50 ]; }
cp "$work/now.png" "$work/previous.png"
for _ in $(seq 20); do
  sleep 1
  grab
  sides_show_ink && [ "$(changed "$work/previous.png" "$work/now.png" "$COMPARE_WINDOW")" -eq 0 ] && break
  cp "$work/now.png" "$work/previous.png"
done
shot sizes-2up
sides_show_ink || fail "2-Up does not show the two pictures side by side"
# Each picture whole in its view: its page box has the picture's shape (600 x 600, 800 x 300) and stays clear
# of the view's edges.
whole_in_view() {
  local n l t r b x0 y0 w h ratio
  read -r n l t r b < <(shot_pixels "$work/now.png" white "$1" 3)
  w=${1%%x*} h=${1#*x} h=${h%%+*} x0=${1#*+} y0=${x0#*+} x0=${x0%%+*}
  ratio=$((100 * (r - l + 1) / (b - t + 1)))
  echo "road-c: AutoFit in 2-Up shows $4 at ($l,$t)-($r,$b), $ratio % as wide as high, in the view ($1)"
  [ "$l" -gt "$x0" ] && [ "$t" -gt "$y0" ] && [ "$r" -lt $((x0 + w - 1)) ] && [ "$b" -lt $((y0 + h - 1)) ] ||
    fail "AutoFit in 2-Up cuts $4 off at the edge of its view"
  [ $((ratio * $3 - 100 * $2)) -le $((5 * $2)) ] && [ $((100 * $2 - ratio * $3)) -le $((5 * $2)) ] ||
    fail "AutoFit in 2-Up shows $4 in part ($ratio % as wide as high)"
}
whole_in_view "$SIDE1" 600 600 "picture 1"
whole_in_view "$SIDE2" 800 300 "picture 2"

# 18. Picture 2 is picture 1's drawing moved by (+120,+150); the offset (-120,-150) typed in the parameters lines
#     them up (Compare logs it and marks nothing). In 2-Up the blue square stands at one place in both views:
#     after AutoFit, zoomed in on it, and with view 2 panned.
convert -size 800x600 xc:white -fill none -stroke black -strokewidth 3 -draw "rectangle 20,20 660,430" \
  -draw "circle 180,180 260,180" -draw "line 20,330 660,330" -stroke none -fill blue -draw "rectangle 300,200 339,239" \
  "$fixtures/shifted.a.png"
convert "$fixtures/shifted.a.png" -background white -splice 120x150 -crop 800x600+0+0 +repage "$fixtures/shifted.b.png"
open_and_compare "$fixtures/shifted.a.png" "$fixtures/shifted.b.png" shifted
wait_page 30 100000 || fail "the shifted pair shows no overlay"
xdotool windowfocus --sync "$cmp" 2>/dev/null || true
# A negative number typed into the offset box at $1: its minus sign as a key (xdotool reads "-1..." as an option).
type_negative() {
  click_in "$cmp" $1
  xdotool key ctrl+a minus
  xdotool type --delay 100 "$2"
  xdotool key Return
  sleep 1
}
type_negative "$X_BOX_AT" 120
type_negative "$Y_BOX_AT" 150
SHIFTED_RUN="[img]shifted.a.png<->shifted.b.png|$fixtures/shifted.a.png|$fixtures/shifted.b.png|-120|-150|2000"
click_in "$cmp" $RUN_AT
wait_run 20 "$SHIFTED_RUN" || fail "the shifted pair is not logged at the offset typed: $(runs)"
settled_marks
shot shifted-aligned
echo "road-c: the shifted pair at (-120,-150): $mark_n mark pixels"
[ "$mark_n" -le 10 ] || fail "the shifted pair at the offset typed does not line up ($mark_n mark pixels)"
# The square's middle in a side view, from the view's corner; "none" when the view does not show it.
square_in() {
  local n l t r b x0 y0
  read -r n l t r b < <(shot_pixels "$work/now.png" blue "$1" 20)
  x0=${1#*+} y0=${x0#*+} x0=${x0%%+*}
  [ "$n" -ge 20 ] && echo $(((l + r) / 2 - x0)) $(((t + b) / 2 - y0)) || echo none
}
# The square at one place in view 1 and view 2 (a pixel or two of rounding), named $1 in the screenshots.
square_at_one_place() {
  local previous="" now a b
  for _ in $(seq 20); do
    grab
    now="$(square_in "$SIDE1") / $(square_in "$SIDE2")"
    [ "$now" = "$previous" ] && break
    previous=$now
    sleep 1
  done
  shot "$1"
  a=$(square_in "$SIDE1") b=$(square_in "$SIDE2")
  echo "road-c: $1: the square at ($a) in view 1 and ($b) in view 2"
  [ "$a" != none ] && [ "$b" != none ] || fail "$1: a view does not show the square (view 1: $a, view 2: $b)"
  set -- $a $b
  [ $(($1 - $3)) -ge -2 ] && [ $(($1 - $3)) -le 2 ] && [ $(($2 - $4)) -ge -2 ] && [ $(($2 - $4)) -le 2 ] ||
    fail "2-Up shows the square of the aligned pictures at two places: ($1,$2) in view 1, ($3,$4) in view 2"
}
grab
cp "$work/now.png" "$work/before.png"
click_in "$cmp" $TWO_UP_AT
for _ in $(seq 20); do
  sleep 1
  grab
  [ "$(changed "$work/before.png" "$work/now.png" "$SIDE1")" -gt 1000 ] && break
done
click_in "$cmp" $AUTOFIT_AT
square_at_one_place shifted-2up
# Two wheel steps in over the square in view 1, then view 2 dragged: view 1 follows it.
side_xy() { local x0=${1#*+} ; echo "${x0%%+*} ${x0#*+}"; }
read -r sx sy < <(square_in "$SIDE1")
read -r x1 y1 < <(side_xy "$SIDE1")
eval "$(xdotool getwindowgeometry --shell "$cmp")"
xdotool mousemove $((X + x1 + sx)) $((Y + y1 + sy)) click 4
sleep 0.5
xdotool click 4
square_at_one_place shifted-2up-zoomed
read -r sx sy < <(square_in "$SIDE2")
read -r x2 y2 < <(side_xy "$SIDE2")
drag_in "$cmp" $((x2 + sx)) $((y2 + sy)) $((x2 + sx - 40)) $((y2 + sy + 30))
square_at_one_place shifted-2up-view-2-moved

# 19. A picture of a PDF page, 1000 pixels wide as mupdf renders it (strokes at least one pixel wide, as the
#     program draws them), as drawing 1 and the page as drawing 2. Both views as at the start (2-Up off again).
click_in "$cmp" $TWO_UP_AT
mutool draw -q -l 1 -w 1000 -o "$fixtures/sheet-1000.png" "$fixtures/sheet-small.pdf"
open_and_compare "$fixtures/sheet-1000.png" "$fixtures/sheet-small.pdf" page2
wait_page 30 100000 || fail "the picture and the page show no overlay"
xdotool windowfocus --sync "$cmp" 2>/dev/null || true
click_in "$cmp" $RENDER_BOX_AT
xdotool key ctrl+a
xdotool type --delay 100 1000
xdotool key Return
sleep 3
# The view stays on picture 1, which keeps its pixels: the page, half as large now, lies over it.
wait_page 30 20000 || fail "the picture and the page show no overlay at render size 1000"
click_in "$cmp" $RUN_AT
wait_run 30 "$(run_of "$fixtures/sheet-1000.png" "$fixtures/sheet-small.pdf" | sed 's/|2000$/|1000/')" ||
  fail "the picture and the page are not logged at render size 1000: $(runs)"
settled_marks
shot page-as-drawing-2-at-1000
speck_limit=$(((page_r - page_l) * (page_b - page_t) / 1000))
echo "road-c: the page as drawing 2 at render size 1000: $mark_n mark pixels (at most $speck_limit)"
[ "$mark_n" -le "$speck_limit" ] || fail "the page as drawing 2 is not rendered at the render size: $mark_n mark pixels"

# 20. Input while a comparison runs: the offset box's arrow clicked once, then a drag of picture 2.
# The flange PDF pair drawn 10000 pixels wide by mupdf (ImageMagick would scale through its disk cache).
mutool draw -q -w 10000 -o "$fixtures/huge.a.png" "$PDF_A" 1
mutool draw -q -w 10000 -o "$fixtures/huge.b.png" "$PDF_B" 1
huge_w=$(identify -format %w "$fixtures/huge.a.png")
HUGE_RUN="[img]huge.a.png<->huge.b.png|$fixtures/huge.a.png|$fixtures/huge.b.png"
open_and_compare_waiting "$fixtures/huge.a.png" "$fixtures/huge.b.png" huge
wait_page 60 100000 || fail "the huge pair shows no overlay"
xdotool windowfocus --sync "$cmp" 2>/dev/null || true
# A first Compare; the page is measured after it.
click_in "$cmp" $RUN_AT
wait_run 120 "$HUGE_RUN|0|0|2000" || fail "the huge pair's Compare is not logged: $(runs)"
wait_page 30 100000 || fail "the huge pair shows no overlay"
huge_l=$page_l huge_r=$page_r
# The offset of the huge pair's newest run.
last_huge_run() { runs | grep -F "$HUGE_RUN|" | tail -n 1 | cut -d'|' -f4,5; }
supersessions() { grep -c "supersedes the comparison under way" "$log" 2>/dev/null || true; }
# Tells whether the input since the count $1 came while a comparison ran (it then superseded it).
told_during() {
  [ "$(supersessions)" -gt "$1" ] && echo "while a comparison ran" ||
    echo "after the comparison (this machine compared the pair before the input came)"
}
before=$(supersessions)
click_in "$cmp" $RUN_AT
click_in "$cmp" $X_UP_AT
shot huge-arrow-clicked
echo "road-c: the x box's up arrow clicked once, $(told_during "$before")"
for _ in $(seq 300); do [ "$(last_huge_run)" = "1|0" ] && break; sleep 0.2; done
# Some seconds later, Compare again (the log rewritten with its run): the arrow stepped once and stopped.
sleep 3
logged=$(cksum <"$compare_log")
click_in "$cmp" $RUN_AT
for _ in $(seq 300); do [ "$(cksum <"$compare_log")" != "$logged" ] && break; sleep 0.2; done
[ "$(last_huge_run)" = "1|0" ] || fail "one click on the offset box's arrow did not step once: $(runs | grep -F "$HUGE_RUN|")"
click_in "$cmp" $COINCIDE_AT
sleep 0.5
before=$(supersessions)
click_in "$cmp" $RUN_AT
drag_in "$cmp" 500 300 560 300
xdotool mousemove_relative 150 80
sleep 0.5
xdotool mousemove_relative 100 -40
shot huge-dragged
echo "road-c: picture 2 dragged by (60,0) screen pixels $(told_during "$before"), the pointer moved on without a button"
sleep 3
click_in "$cmp" $RUN_AT
wait_moved_run 120 "$HUGE_RUN" 60 0 "$huge_w" $((huge_r - huge_l + 1)) 1 ||
  fail "the drag during a comparison is not logged as the drag from the arrow's offset: $(runs | grep -F "$HUGE_RUN|")"
settled_marks
shot huge-moved-while-comparing
echo "road-c: one arrow click and a drag of 60 screen pixels moved picture 2 to ($moved_x,$moved_y)"

# 21. The huge pair read anew: its run chosen again in the Compare List, Compare clicked at once.
touch "$fixtures/huge.a.png" "$fixtures/huge.b.png"
huge_logged=$(last_huge_run)
read -r list_w list_h list_x list_y <<<"$(tr 'x+' '  ' <<<"$LIST_AREA")"
# The list's row the keys $@ select, from its first record, double-clicked. The huge record is the list's
# last: End, Right (which opens a closed record) and End make its run the current row.
double_click_row_of_keys() {
  local row="" X Y
  xdotool windowfocus --sync "$cmp" 2>/dev/null || true
  click_in "$cmp" $FIRST_RECORD_AT
  xdotool key "$@"
  for _ in $(seq 50); do
    grab
    row=$(row_of "$work/now.png" $((list_x + list_w - 30)) "$list_y" $((list_y + list_h)) "$LIST_SELECTED") || true
    [ -n "$row" ] && break
    sleep 0.1
  done
  [ -n "$row" ] || fail "the Compare List shows no selected row after the keys $*"
  eval "$(xdotool getwindowgeometry --shell "$cmp")"
  xdotool mousemove $((X + list_x + 90)) $((Y + row)) click --repeat 2 1
}
# A view that shows the file asked for keeps it: the window shows the pair listed before the huge one
# first (two rows up from the huge run: its record's row is the huge pair's too), 1.33 : 1 as 4 : 3 pages.
double_click_row_of_keys End Right End Up Up
for _ in $(seq 30); do shows_picture_pair && break; sleep 1; done
shows_picture_pair || fail "the run listed before the huge pair's is not shown"
shot before-huge-run-in-list
waits=$(grep -c "Compare waits for" "$log" 2>/dev/null || true)
logged=$(cksum <"$compare_log")
double_click_row_of_keys End Right End
click_in "$cmp" $RUN_AT
# The read's page over the overlay: its light background over most of it and its blue bar. Looked for until
# it is seen or the run is logged (a fast machine may read both before a screenshot is taken).
read_page_shown() {
  awk -v s="$(share_of "$work/now.png" "$OVERLAY" "$READ_PAGE")" 'BEGIN { exit !(s > 0.5) }' &&
    [ "$(shot_pixels "$work/now.png" "$READ_BAR" "$OVERLAY" 6 | awk '{ print $1 }')" -ge 500 ]
}
seen=""
for _ in $(seq 600); do
  grab
  if read_page_shown; then
    seen=yes
    shot huge-read-anew
    # The shot comes a moment later than the screenshot that showed the page: that one is kept.
    cp "$work/now.png" "$last_shot"
    break
  fi
  [ "$(cksum <"$compare_log")" != "$logged" ] && break
  sleep 0.1
done
[ -n "$seen" ] || shot huge-read-anew
for _ in $(seq 1200); do [ "$(cksum <"$compare_log")" != "$logged" ] && break; sleep 0.1; done
[ "$(cksum <"$compare_log")" != "$logged" ] || fail "Compare clicked while the huge pair was read again was not logged"
wait_run 10 "$HUGE_RUN|$huge_logged|2000" ||
  fail "the huge pair read anew is not logged at its run's offset ($huge_logged): $(runs | grep -F "$HUGE_RUN|")"
[ "$(grep -c "Compare waits for" "$log" 2>/dev/null || true)" -gt "$waits" ] &&
  when="Compare waited for the pictures to be read" ||
  when="Compare came after both were read"
if [ -n "$seen" ]; then
  echo "road-c: the overlay showed the read's page while the huge pair was read anew; $when; logged at ($huge_logged)"
else
  echo "road-c: this machine read the huge pair anew before any screenshot showed the read's page; $when; logged at ($huge_logged)"
fi
settled_marks
shot huge-read-anew-compared

echo "road-c: the compare log holds:"
runs | sed 's/^/road-c:   /'
echo "road-c: passed"

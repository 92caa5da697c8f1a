#!/usr/bin/env bash
# Road (b): compare two revisions of a drawing.
#   1. qcad_flange_lines.a.dxf opens in the viewer; Compare shows the compare dialog with it on the left.
#   2. The right view's open button: the file dialog offers drawings only; a PDF typed into it anyway is
#      refused with a message, and the dialog stays with no compare window.
#   2b. A drawing that cannot be read typed into it: after the message the right view offers its open
#      button again, and the dialog stays.
#   3. The right view's open button again, b.dxf typed into the file dialog: the compare window "Compare"
#      opens with both drawings aligned side by side, every compare command on its tool bar.
#   4. Compare: the difference list fills, the compare log lists the pair and records it on disk.
#   5. Overlay, the Show File boxes and Parameters from the window's tool bar (the ribbon stays folded).
#   5a. The right drawing closed (its x): the comparison is over. The list is emptied, the left view shows
#      a.dxf uncompared in its own colours (none of it in the unchanged grey) and the tab under the views
#      names a.dxf alone; Compare then says in the views that drawing 2 is missing. b.dxf opened again in
#      the right view and compared: the list is back.
#   5b. The left drawing closed, and a file that cannot be read chosen in its place: the message names it
#      and says why on its next line; the tab under the views names the drawing they show, and the list
#      does not keep the comparison.
#   6. The next start: a.dxf's tab carries the compare icon, and Compare goes straight to the logged pair,
#      in a compare window whose compare list holds the earlier run.
#   7. Login on the viewer's tool bar logs in at the loopback fake; the status bar shows the user.
#   7b. A grid of 160,000 lines against a copy with 1,600 of them moved: after Compare both views show the
#      moved lines' colours in their upper half as in their lower half (no unchanged line hides them at Fit).
#   8. A large drawing (when the tool that writes it is built): Compare pressed while its tab still reads
#      it says that it waits; once read, the compare dialog opens with it.
#   9. A second large drawing on the right: Compare pressed as soon as the compare window shows, while its
#      views still read the pair, says in the views that it waits and runs once both are read; the list
#      shows the result. A second run shows its progress box and is stopped by closing the compare window:
#      it goes at once, stays gone, and the program then ends with status 0.
# Screenshots of every step go to $E2E_SHOTS/road-b. Points are measured from each window's corner.
ROAD=road-b
source "$(dirname "$0")/e2e-lib.bash"
USER_NAME=e2e.compare@example.com
PASSWORD=e2e-pass

docs=$work/docs
mkdir -p "$docs"
need_corpus dxf-pairs/qcad_flange_lines.a.dxf dxf-pairs/qcad_flange_lines.b.dxf pdf/qcad_flange.pdf
cp "$(corpus_file dxf-pairs/qcad_flange_lines.a.dxf)" "$(corpus_file dxf-pairs/qcad_flange_lines.b.dxf)" "$docs/"
cp "$(corpus_file pdf/qcad_flange.pdf)" "$docs/"
A=$docs/qcad_flange_lines.a.dxf
B=$docs/qcad_flange_lines.b.dxf
PDF=$docs/qcad_flange.pdf
printf 'this is no drawing at all\n' >"$docs/unreadable.dxf"
records=$XDG_DATA_HOME/Harlo/Contrava/data/data.xml

TAB_ICON=24x20+232+77           # where a tab's icon goes, left of the first tab's name
COMPARED='rgb(30,132,73)'       # the compare icon's green
DIFFERENCES=28x300+1128+160     # the colour column of the difference list
LOG_PANEL=230x60+2+100          # the compare list's first rows
PARAMETERS=110x24+1060+46       # the last command of the compare window's tool bar
TOOL_BAR_BACKGROUND='rgb(243,243,243)'
PARAMETER_PANEL=270x250+1000+440 # where the parameter panel docks, under the difference list
SIDE_BY_SIDE=1030x280+250+150   # the upper half of the two views
DRAWING='rgb(25,30,36)'         # a drawing's background
OVERLAY=800x270+250+460         # the overlay view under the two, once shown
READ_NOTE=400x24+550+452        # under the progress of a tab whose drawing is read
DIALOG_LEFT=380x540+240+100     # the compare dialog's left view
DIALOG_RIGHT=340x480+660+130    # its right view, empty
EMPTY_PAGE='rgb(180,180,180)'   # a view without a drawing
LEFT_VIEW=400x300+250+120       # the compare window's two views
RIGHT_VIEW=400x300+665+120
LEFT_PANE=400x620+250+110       # the two views side by side under their titles, without the overlay
RIGHT_PANE=400x620+662+110
UNCHANGED='rgb(102,102,102)'    # an unchanged entity's grey
PROGRESS_BOX=400x200+450+250    # the progress box over a comparison
TOOL_BARS=1280x40+0+35          # the tool bar under a window's title
LARGE_ENTITIES=300000
LARGE_ENTITIES_2=310000

above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
# The share of a region in any compare-state colour: added, deleted or changed.
state_share() {
  local sum=0 c
  for c in 'rgb(0,255,0)' 'rgb(255,255,0)' 'rgb(255,0,0)'; do
    sum=$(awk -v a="$sum" -v b="$(share_of "$1" "$2" "$c")" 'BEGIN { print a + b }')
  done
  echo "$sum"
}
# The share of a region drawn in the colours of a result: the unchanged grey or any state colour (a pair where
# nearly everything changed shows hardly any grey).
result_share() {
  awk -v a="$(share_of "$1" "$2" "$UNCHANGED")" -v b="$(state_share "$1" "$2")" 'BEGIN { print a + b }'
}
# Waits up to $1 seconds until the region $2 of the screen shows a state colour (a listed comparison).
listed_within() {
  for _ in $(seq "$1"); do
    import -window root "$TMPDIR/listed.png"
    above "$(state_share "$TMPDIR/listed.png" "$2")" 0.02 && return 0
    sleep 1
  done
  return 1
}
# The compare window: named "Compare", 1280 x 800 at the corner like the main window.
compare_window() { window "$1" Compare || fail "the compare window did not open"; }
# The request the compare window got, as the program logs it.
compare_requests() { grep -c "Compare request: \"$A\" \"$B\"" "$work/program.log" || true; }

# 1. The first drawing in the viewer; its tab has no compare icon yet.
start_program "$A"
shot a-dxf-opened
uncompared_tab=$last_shot
click_in "$main" 54 52
dialog=$(window 20 Dialog) || fail "the compare dialog did not open"
sleep 3
shot compare-dialog

# 2. The file dialog of the right view offers drawings only; the flange's PDF typed in anyway is refused
#    (a drawing compares with drawings; PDFs compare with PDFs), and the compare dialog stays.
click_in "$dialog" 599 311
file_dialog=$(window 20 "Open File") || fail "the open dialog did not appear"
sleep 1
shot file-dialog-drawings-only
xdotool windowfocus --sync "$file_dialog" 2>/dev/null || true
xdotool type --delay 15 "$PDF"
xdotool key Return
window_gone 20 "$file_dialog" || fail "the open dialog did not take $PDF"
refusal=$(window 20 Prompt) || fail "a PDF beside a drawing was not refused"
sleep 1
shot pdf-refused
[ -n "$(windows_named Dialog)" ] || fail "the compare dialog closed on a file it cannot compare"
[ -z "$(windows_named Compare)" ] || fail "a compare window opened for a drawing and a PDF"
xdotool windowfocus --sync "$refusal" 2>/dev/null || true
xdotool key Return
window_gone 20 "$refusal" || fail "the message did not close"

# The message that refuses an unreadable drawing: shot as $1, then closed as the user closes it.
refuse_unreadable() {
  local refusal
  refusal=$(window 20 Prompt) || fail "the unreadable drawing was not refused with a message"
  sleep 1
  shot "$1"
  xdotool windowfocus --sync "$refusal" 2>/dev/null || true
  xdotool key Return
  window_gone 20 "$refusal" || fail "the message did not close"
}
# 2b. A drawing that cannot be read, chosen on the right: the view's message, then its open button again.
click_in "$dialog" 599 311
open_in_dialog "$docs/unreadable.dxf"
refuse_unreadable dialog-unreadable-refused
sleep 1
shot dialog-after-unreadable
[ -n "$(windows_named Dialog)" ] || fail "the compare dialog closed on a drawing it could not read"
above "$(share_of "$last_shot" "$DIALOG_RIGHT" "$EMPTY_PAGE")" 0.9 ||
  fail "the compare dialog's right view does not offer its open button again after the failed read"

# 3. The second drawing through the right view's open button and the file dialog.
click_in "$dialog" 599 311
open_in_dialog "$B"
window_gone 20 "$dialog" || fail "the compare dialog stayed after the second drawing was chosen"
compare=$(compare_window 60)
xdotool windowfocus --sync "$compare" 2>/dev/null || true
for _ in $(seq 60); do [ "$(compare_requests)" -ge 1 ] && break; sleep 0.5; done
[ "$(compare_requests)" -ge 1 ] || fail "the compare window did not get the pair a.dxf, b.dxf"
sleep 5
shot compare-window-aligned
aligned=$last_shot
above "$(share_of "$aligned" 560x500+250+100 'rgb(25,30,36)')" 0.5 || fail "the left drawing is not shown"
above "$(share_of "$aligned" 560x500+670+100 'rgb(25,30,36)')" 0.5 || fail "the right drawing is not shown"
# The ribbon is folded away: the tool bar under the title holds every command, up to Parameters at its
# right end (which the window's earlier tool bar left empty).
above 0.9 "$(share_of "$aligned" "$PARAMETERS" "$TOOL_BAR_BACKGROUND")" ||
  fail "the compare window's tool bar does not show Parameters"

# 4. Compare on the window's tool bar: differences listed, the run logged.
click_in "$compare" 36 52
# Done when the compare window lists the result (the viewer's own Compare is what logs its actions).
listed_within 60 "$DIFFERENCES" || fail "the comparison did not finish"
# The views are painted with the result right after the list: every entity turns grey or a state colour.
for _ in $(seq 40); do
  import -window root "$TMPDIR/views.png"
  above "$(result_share "$TMPDIR/views.png" "$LEFT_PANE")" 0.005 && break
  sleep 0.5
done
shot compared
above "$(result_share "$last_shot" "$LEFT_PANE")" 0.005 || fail "the views do not show the comparison"
above "$(state_share "$last_shot" "$DIFFERENCES")" 0.02 || fail "the difference list shows no differences"
[ "$(changed "$aligned" "$last_shot" "$LOG_PANEL")" -gt 100 ] || fail "the compare list does not show the run"
grep -q "<file1>$A</file1>" "$records" && grep -q "<file2>$B</file2>" "$records" ||
  fail "the compare log did not record the pair ($records)"

# 5. Overlay, the Show File boxes and Parameters straight from the tool bar.
before_overlay=$last_shot
click_in "$compare" 467 58
sleep 3
shot overlay
overlaid=$last_shot
[ "$(changed "$before_overlay" "$overlaid" "$OVERLAY")" -gt 1000 ] || fail "no overlay view appeared"
# The two revisions nearly coincide: with both Show File boxes off the overlay is empty.
click_in "$compare" 535 47
click_in "$compare" 535 68
sleep 2
shot overlay-without-files
above "$(share_of "$last_shot" "$OVERLAY" "$DRAWING")" 0.998 || fail "the Show File boxes hid nothing"
above 0.99 "$(share_of "$overlaid" "$OVERLAY" "$DRAWING")" || fail "the overlay showed nothing"
click_in "$compare" 535 47
click_in "$compare" 535 68
click_in "$compare" 1110 58
sleep 2
shot parameters
[ "$(changed "$overlaid" "$last_shot" "$PARAMETER_PANEL")" -gt 1000 ] || fail "the parameter panel did not open"

# The overlay and the parameter panel are shown: the two views share the upper half.
LEFT_CLOSE=601x97              # the close button of the left view's title bar
LEFT_OPEN=431x249              # the open button in the middle of an empty left view
RIGHT_CLOSE=975x97             # the same of the right view
RIGHT_OPEN=805x249
LEFT_NOTE=360x120+250+250      # the lower half of the left view, where the views' note shows
LEFT_UPPER_VIEW=360x280+250+120 # the left view, above the overlay
DOCUMENT_TAB=600x20+330+752    # the text of the document's tab under the views
LISTED=30x90+1050+172          # the colour column of the difference list above the parameter panel

# 5a. The right view closed: the list goes, the tab names a.dxf alone, and Compare says which drawing is
#     missing. b.dxf opened again and compared for what follows.
before_close=$last_shot
click_in "$compare" "${RIGHT_CLOSE%x*}" "${RIGHT_CLOSE#*x}"
sleep 2
shot right-view-closed
above 0.002 "$(state_share "$last_shot" "$LISTED")" ||
  fail "the list still shows the comparison after the right drawing was closed"
above 0.001 "$(share_of "$last_shot" "$LEFT_UPPER_VIEW" "$UNCHANGED")" ||
  fail "the left drawing is drawn in the unchanged grey after its comparison ended, not in its own colours"
[ "$(changed "$before_close" "$last_shot" "$DOCUMENT_TAB")" -gt 50 ] ||
  fail "the tab under the views still names the drawing the right view closed"
before_press=$last_shot
click_in "$compare" 36 52
wait_log 20 "\[Compare\]: Compare did not start: drawing 2 is missing" ||
  fail "Compare without drawing 2 did not say that it is missing"
sleep 1
shot compare-without-drawing-2
[ "$(changed "$before_press" "$last_shot" "$LEFT_NOTE")" -gt 100 ] ||
  fail "the views do not say that drawing 2 is missing"
click_in "$compare" "${RIGHT_OPEN%x*}" "${RIGHT_OPEN#*x}"
open_in_dialog "$B"
# Compare pressed while b.dxf is still read waits for it.
click_in "$compare" 36 52
listed_within 60 "$LISTED" || true
shot compared-again
above "$(state_share "$last_shot" "$LISTED")" 0.02 ||
  fail "the comparison after b.dxf was opened again lists no differences"

# 5b. The left view closed and an unreadable file opened in it: the reader's reason under the message; the
#     tab names b.dxf alone; the comparison's list goes.
before_close=$last_shot
click_in "$compare" "${LEFT_CLOSE%x*}" "${LEFT_CLOSE#*x}"
sleep 2
shot left-view-closed
[ "$(changed "$before_close" "$last_shot" "$DOCUMENT_TAB")" -gt 50 ] ||
  fail "the tab under the views still names the drawing the left view closed"
click_in "$compare" "${LEFT_OPEN%x*}" "${LEFT_OPEN#*x}"
open_in_dialog "$docs/unreadable.dxf"
refuse_unreadable unreadable-drawing-refused
sleep 2
shot unreadable-drawing-told
above 0.002 "$(state_share "$last_shot" "$LISTED")" || fail "the list still shows the comparison"

# 6. The next start: the compare icon on the tab, and Compare goes straight to the logged pair.
close_window "$compare"
window_gone 20 "$compare" || fail "the compare window did not close"
close_program
start_program "$A"
shot next-start-compare-icon
above "$(share_of "$last_shot" "$TAB_ICON" "$COMPARED")" 0.1 || fail "the tab of a compared drawing has no compare icon"
above 0.01 "$(share_of "$uncompared_tab" "$TAB_ICON" "$COMPARED")" || fail "the compare icon showed before any comparison"
requests=$(compare_requests)
click_in "$main" 54 52
compare=$(compare_window 60)
sleep 5
shot logged-pair-compare-window
[ -z "$(windows_named Dialog)" ] || fail "the compare dialog opened for a logged pair"
[ "$(compare_requests)" -gt "$requests" ] || fail "Compare did not ask for the logged pair a.dxf, b.dxf"
[ "$(changed "$aligned" "$last_shot" "$LOG_PANEL")" -gt 100 ] || fail "the compare list of the new session is empty"

# 7. Login on the viewer's tool bar, at the loopback fake.
close_window "$compare"
window_gone 20 "$compare" || fail "the compare window did not close"
xdotool windowfocus --sync "$main" 2>/dev/null || true
click_in "$main" 1259 52
log_in "$USER_NAME" "$PASSWORD"
for _ in $(seq 50); do grep -q "POST /api/client-authenticate" "$work/fake.log" && break; sleep 0.2; done
grep -q "POST /api/client-authenticate" "$work/fake.log" || fail "no password login reached the server"
# A privacy notice may follow the login window (when the UI configuration asks for consent).
sleep 2
notice=$(windows_named '*' | grep -vxF "$main" | tail -n 1 || true)
if [ -n "$notice" ]; then
  shot privacy-notice
  click_in "$notice" "${AGREE_X:-44}" "${AGREE_Y:-231}"
  sleep 0.5
  click_in "$notice" "${START_X:-284}" "${START_Y:-278}"
fi
sleep 2
shot logged-in
[ -z "$(windows_named Contrava)" ] || fail "the login window is still open"
[ "$(changed "$uncompared_tab" "$last_shot" 300x18+0+782)" -gt 50 ] || fail "the status bar does not show the user"
# 7b. A grid of 400 x 400 lines, 10 units apart, against a copy with 1,600 random lines moved by 3 units: the
#     unchanged lines of one style fill several scene nodes, and at Fit each pixel holds a few lines. The
#     moved lines' colours show in the upper half of each view as in the lower half.
python3 - "$docs/grid.a.dxf" "$docs/grid.b.dxf" <<'PY'
import random, sys
n, moved = 400, 1600
chosen = set(random.Random(7).sample(range(n * n), moved))
for path, move in ((sys.argv[1], False), (sys.argv[2], True)):
    with open(path, 'w') as f:
        f.write("0\nSECTION\n2\nENTITIES\n")
        for k in range(n * n):
            x, y = 10 * (k % n), 10 * (k // n) + (3 if move and k in chosen else 0)
            f.write("0\nLINE\n8\n0\n10\n%d\n20\n%d\n11\n%d\n21\n%d\n" % (x, y, x + 8, y))
        f.write("0\nENDSEC\n0\nEOF\n")
PY
xdotool windowfocus --sync "$main" 2>/dev/null || true
click_in "$main" 21 52
open_in_dialog "$docs/grid.a.dxf"
click_in "$main" 54 52
dialog=$(window 60 Dialog) || fail "the compare dialog did not open for the grid"
click_in "$dialog" 599 311
open_in_dialog "$docs/grid.b.dxf"
window_gone 60 "$dialog" || fail "the compare dialog stayed after the second grid was chosen"
compare=$(compare_window 60)
click_in "$compare" 36 52
listed_within 120 "$LISTED" || listed_within 1 "$DIFFERENCES" || fail "the grid comparison lists nothing"
shot grid-compared
for pane in "$LEFT_PANE" "$RIGHT_PANE"; do
  # The upper and lower half of the grid as the view shows it: the box of its grey lines.
  read -r count left top right bottom < <(shot_pixels "$last_shot" "$UNCHANGED" "$pane" 3)
  [ "$count" -gt 1000 ] || fail "the view $pane does not show the grid"
  w=$((right - left + 1)) h=$(((bottom - top + 1) / 2))
  for half in "${w}x${h}+${left}+${top}" "${w}x${h}+${left}+$((top + h))"; do
    above "$(state_share "$last_shot" "$half")" 0.001 || fail "no moved line shows in the part $half of the grid at Fit"
  done
done
close_window "$compare"
window_gone 20 "$compare" || fail "the compare window did not close"

# 8. Compare pressed on a drawing tab that is still being read: its page says the compare waits; once the
#    drawing is read the compare dialog opens with it on the left.
BIGDXF=$(dirname "$BIN")/bigdxf
if [ ! -x "$BIGDXF" ]; then
  echo "road-b: step 8 skipped: no $BIGDXF to write the large drawing"
else
  "$BIGDXF" "$docs/large.dxf" "$LARGE_ENTITIES" >/dev/null || fail "bigdxf could not write the drawing"
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  click_in "$main" 21 52
  open_in_dialog "$docs/large.dxf"
  shot large-dxf-reading
  reading=$last_shot
  click_in "$main" 54 52
  sleep 0.5
  shot compare-while-reading
  grep -q "\[Action\]: Compare waits for $docs/large.dxf" "$log" ||
    fail "Compare on a tab being read did not wait for the drawing"
  # The read may end before the shot on a fast machine: then the dialog may be open, but only after it.
  # The dialog is looked for before the log: the read may end between the two.
  early_dialog=$(windows_named Dialog)
  if ! grep -q "\[Action\]: $docs/large.dxf is read; Compare goes on." "$log"; then
    [ -z "$early_dialog" ] || fail "the compare dialog opened before the drawing was read"
    [ "$(changed "$reading" "$last_shot" "$READ_NOTE")" -gt 100 ] || fail "the tab does not say that Compare waits"
  fi
  dialog=$(window 180 Dialog) || fail "the compare dialog did not open once the drawing was read"
  # The dialog's left view reads the drawing as well; then its lines cover much of the view. Until the
  # dialog has painted itself, the window under it shows through: its empty right view tells.
  dialog_shows_drawing() {
    above "$(share_of "$1" "$DIALOG_RIGHT" "$EMPTY_PAGE")" 0.9 && above 0.9 "$(share_of "$1" "$DIALOG_LEFT" "$DRAWING")"
  }
  for _ in $(seq 180); do
    import -window root "$TMPDIR/dialog.png"
    dialog_shows_drawing "$TMPDIR/dialog.png" && break
    sleep 1
  done
  shot compare-dialog-after-read
  dialog_shows_drawing "$last_shot" || fail "the dialog does not show the drawing"

  # 9. A second large drawing on the right. Compare is pressed as soon as the compare window shows, while its
  #    views still read the pair: the press is kept, the views say that Compare waits, and the comparison
  #    runs once both drawings are read. A second run shows its progress box and is stopped by closing the
  #    compare window: the window goes at once and stays gone, and the program goes on and ends cleanly.
  "$BIGDXF" "$docs/large2.dxf" "$LARGE_ENTITIES_2" >/dev/null || fail "bigdxf could not write the second drawing"
  click_in "$dialog" 599 311
  open_in_dialog "$docs/large2.dxf"
  window_gone 60 "$dialog" || fail "the compare dialog stayed after the second large drawing was chosen"
  compare=$(compare_window 300)
  # What this step's press says, apart from step 5a's.
  log_from=$(($(wc -l <"$log") + 1))
  click_in "$compare" 36 52
  # A loaded machine takes the press a while later; the pair may be read already on a fast one.
  wait_log 30 "\[Compare\]: Compare waits for the drawings\|\[Compare\]: The drawings are read" || true
  sleep 1
  shot large-compare-while-reading
  before_large_list=$last_shot
  # The pair may be read already on a fast machine; then the press compares at once.
  if grep -q "\[Compare\]: Compare waits for the drawings to be read." "$log"; then
    for _ in $(seq 300); do grep -q "\[Compare\]: The drawings are read; Compare goes on." "$log" && break; sleep 1; done
    grep -q "\[Compare\]: The drawings are read; Compare goes on." "$log" ||
      fail "Compare pressed while the drawings were read did not go on once they were"
  fi
  [ "$(tail -n "+$log_from" "$log" | grep -c "\[Compare\]: Compare did not start")" -eq 0 ] ||
    fail "Compare pressed while the drawings were read did not start"
  # Done when the difference list holds the result (the compare window's commands log nothing).
  result_listed() { [ "$(changed "$before_large_list" "$1" "$DIFFERENCES")" -gt 1000 ]; }
  # A view shows its drawing, coloured by the comparison or not, when its lines cover part of the dark page:
  # not the grey empty page, nor the dark one with only the waiting animation.
  shows_drawing() {
    above 0.1 "$(share_of "$1" "$2" "$EMPTY_PAGE")" && above 0.9 "$(share_of "$1" "$2" "$DRAWING")"
  }
  # Both drawings are shown, or the comparison has ended already (then its result shows them).
  for _ in $(seq 300); do
    import -window root "$TMPDIR/large-pair.png"
    shows_drawing "$TMPDIR/large-pair.png" "$LEFT_VIEW" && shows_drawing "$TMPDIR/large-pair.png" "$RIGHT_VIEW" &&
      break
    result_listed "$TMPDIR/large-pair.png" && break
    sleep 1
  done
  # No check on this shot: the comparison the press started may already cover the views with its progress
  # box. The result below shows both drawings compared.
  shot large-pair
  # The result, with no second press.
  for _ in $(seq 450); do
    import -window root "$TMPDIR/large-result.png"
    result_listed "$TMPDIR/large-result.png" && break
    sleep 2
  done
  sleep 3
  shot large-compared
  compared_large=$last_shot
  result_listed "$last_shot" || fail "the comparison pressed while the drawings were read did not finish"
  click_in "$compare" 36 52
  # A loaded machine shows the progress box a while after the press.
  for _ in $(seq 30); do
    sleep 1
    shot large-comparing-again
    [ "$(changed "$compared_large" "$last_shot" "$PROGRESS_BOX")" -gt 1000 ] && break
  done
  comparing_again=$last_shot
  [ "$(changed "$compared_large" "$comparing_again" "$PROGRESS_BOX")" -gt 1000 ] ||
    fail "no progress box showed over the large comparison"
  close_window "$compare"
  window_gone 10 "$compare" || fail "the compare window did not close during the comparison"
  # The viewer under it paints itself again once the window has let the cancelled comparison go: its tool
  # bar is back and the progress box is gone from the screen (until then the closed window's pixels stay,
  # and the box's progress may still move).
  repainted() {
    [ "$(changed "$comparing_again" "$1" "$TOOL_BARS")" -gt 1000 ] &&
      [ "$(changed "$comparing_again" "$1" "$PROGRESS_BOX")" -gt 1000 ]
  }
  for _ in $(seq 60); do
    sleep 1
    import -window root "$TMPDIR/closed.png"
    repainted "$TMPDIR/closed.png" && break
  done
  shot large-compare-closed
  repainted "$last_shot" || fail "the window under the closed compare window did not repaint"
  kill -0 "$app" 2>/dev/null || fail "the program ended when the compare window closed during a comparison"
  [ -z "$(windows_named Compare)" ] || fail "the compare window came back after it was closed"
  close_program
  [ "$app_status" -eq 0 ] || fail "the program ended with status $app_status after the comparison was closed"
fi
echo "road-b: passed"

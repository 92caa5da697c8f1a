#!/usr/bin/env bash
# Road (e): a comparison started from the viewer, through the compare plug-in's frame.
#   1. Drawing A is handed to the running program and opens in the viewer.
#   2. The viewer's Compare command opens the compare dialog with A on the left; B is picked through the
#      right view's open button and the file dialog.
#   3. The compare window comes up with both drawings aligned, the frame's tool bar (pictures and captions),
#      and the compare legend on the status bar; Compare lists the differences.
# Screenshots of every step go to $E2E_SHOTS/road-e.
ROAD=road-e
source "$(dirname "$0")/e2e-lib.bash"
A=$repo/tests/data/dxf/skymakerolof_arrayed-holes.dxf
PAIR=${CONTRAVA_DATA_DIR:-$repo/../shared/data}/dxf-pairs
if [ -f "$PAIR/qcad_flange_lines.a.dxf" ]; then
  A=$PAIR/qcad_flange_lines.a.dxf
  B=$PAIR/qcad_flange_lines.b.dxf
else
  B=$A
fi

# 1. Drawing A, handed over by a second start.
start_program "-url=$url"
"$BIN" "$A" >"$work/second.log" 2>&1 || true
sleep 4
shot opened

# 2. The viewer's frame tool bar: Open, then Compare. Points are measured from the window's corner.
click_in "$main" "${COMPARE_X:-54}" "${COMPARE_Y:-53}"
dialog=$(window 20 Dialog) || fail "the compare dialog did not open"
sleep 3
shot compare-dialog
# The right view's open button, in the middle of the dialog's right half.
click_in "$dialog" "${PICK_X:-600}" "${PICK_Y:-336}"
sleep 2
shot file-dialog
xdotool type --delay 10 "$B"
xdotool key Return

# 3. The compare window.
compare=$(window 60 Compare) || fail "the compare window did not open"
sleep 15
shot compare-window
click_in "$compare" "${RUN_X:-47}" "${RUN_Y:-53}"
sleep 15
shot compared
kill -0 "$app" || fail "the program is gone"
echo "road-e: passed"

#!/usr/bin/env bash
# Road (d): log in, stay logged in, hand a drawing to the running program.
#   1. The program starts against loopback fakes of the family's REST server and the account service
#      ("-url=" and the Account/* settings); the UI configuration asks for privacy consent.
#   2. Login on the quick access bar, first with a wrong password: the server refuses, and the login window
#      says why (not that the computer is offline). Then a password the server fails on (HTTP 501): the
#      window names the server's error, again not a missing connection. Then the right password, the privacy
#      notice accepted: the status bar shows the user.
#   3. A restart logs in by the stored token, without a dialog.
#   4. A second start with a DXF path hands it over and ends with -1; the first window comes forward.
#   5. The compare window opened from it, the main window closed: the program goes on for the compare
#      window, and a start with another drawing shows the main window again with that drawing in a tab.
#   6. A start on a 12,288 x 9,216 picture, its window closed while the picture is read: the program ends
#      with status 0 and no window. The next start, "-url=" first and the picture after it, runs as the only
#      instance and shows the picture.
# Screenshots of every step go to $E2E_SHOTS/road-d.
ROAD=road-d
source "$(dirname "$0")/e2e-lib.bash"
USER_NAME=e2e.user@example.com
PASSWORD=e2e-pass
DRAWING=$repo/tests/data/dxf/skymakerolof_arrayed-holes.dxf

# The downloaded UI configuration is an archive holding one XML document; this one asks for consent.
python3 -c 'import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as archive:
    archive.writestr("UiConfig.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<UiConfig checkGDPR=\"true\"/>\n")
' "$XDG_DATA_HOME/Harlo/Contrava/UiConfig.xml"

# 1. First start, logged out.
start_program "-url=$url"
shot started

# 2. Login on the quick access bar: the third command (Help, About, Login) left of the title. Without a
#    window manager the windows keep their own sizes; the points below are measured from each window's corner.
click_in "$main" "${LOGIN_X:-66}" "${LOGIN_Y:-16}"
log_in "$USER_NAME" wrong-pass
login=$(window 20 Contrava) || fail "the login window closed after a refused login"
wait_log 20 "The account name or password is wrong" || fail "the refused login did not say why"
grep -q "connect to the Internet" "$log" && fail "the refused login asked for a connection"
sleep 1
shot login-refused
# The message under the form, in the page's orange.
eval "$(xdotool getwindowgeometry --shell "$login")"
read -r orange _ < <(shot_pixels "$last_shot" '#FFA200' "${WIDTH}x${HEIGHT}+${X}+${Y}")
[ "$orange" -gt 50 ] || fail "the login window shows no message"
# Types the password $1 in place of the one in the login window and logs in.
log_in_again() {
  click_in "$login" 442 148
  xdotool key End
  xdotool key --repeat 40 --delay 10 BackSpace
  xdotool type --delay 20 "$1"
  click_in "$login" 442 236
}
log_in_again e2e-server-error
wait_log 20 "The server answered with an error (HTTP 501)" || fail "the login the server failed on did not say so"
grep -q "connect to the Internet" "$log" && fail "the login the server failed on asked for a connection"
login=$(window 20 Contrava) || fail "the login window closed after the server's error"
sleep 1
shot login-server-error
log_in_again "$PASSWORD"
# The privacy notice follows the login window.
notice=$(window 20 '*' "$main") || true
[ -n "$notice" ] || fail "the privacy notice did not open"
sleep 1
shot privacy-notice
click_in "$notice" "${AGREE_X:-44}" "${AGREE_Y:-231}"
sleep 0.5
click_in "$notice" "${START_X:-284}" "${START_Y:-278}"
sleep 3
shot logged-in
grep -q "POST /api/client-authenticate" "$work/fake.log" || fail "no password login reached the server"
grep -q "POST /v3/api/updatePrivacyStatus" "$work/fake.log" || fail "the consent did not reach the account service"

# 3. Restart: the stored token logs in, no dialog.
stop_program
start_program "-url=$url"
for _ in $(seq 100); do grep -q "GET /api/check-authenticate" "$work/fake.log" && break; sleep 0.1; done
grep -q "GET /api/check-authenticate" "$work/fake.log" || fail "the restart did not log in by token"
sleep 2
[ -z "$(windows_named Contrava)" ] || fail "a login window opened at restart"
shot restarted-logged-in

# 4. A second start with a drawing: handed over (the running instance answers), the second process ends
#    with -1 (255). Without a window manager nothing minimises; the in-process test covers the restore.
# Starts the program again with a drawing ($1): the running instance takes it, and this start ends with
# -1 (255). $2 names the start in the messages.
hand_over() {
  local status
  set +e
  "$BIN" "$1" >"$work/$2.log" 2>&1
  status=$?
  set -e
  [ "$status" -eq 255 ] || fail "the $2 start ended with $status, not 255"
  ! grep -q "did not answer" "$work/$2.log" || fail "the running instance did not answer the $2 hand-off"
}
hand_over "$DRAWING" second
sleep 3
shot handed-over
kill -0 "$app" || fail "the first instance is gone"

# 5. The compare window from the viewer's Compare (the drawing against a copy of it), then the main window
#    closed: its documents go, the program stays for the compare window. A start with another drawing hands
#    it over; the main window comes back with the drawing in a tab, not empty and grey.
VIEW=800x560+235+110 # the middle of the viewer, under the tab row
DRAWN='rgb(25,30,36)' # a drawing's background
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
cp "$DRAWING" "$work/copy.dxf"
cp "$DRAWING" "$work/another.dxf"
xdotool windowfocus --sync "$main" 2>/dev/null || true
sleep 1
# Onto Compare first, then pressed, as a person does: a move and a press sent together right after the
# hand-off raised the window were at times taken as a move alone (no window manager to hand the pointer over).
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 54)) $((Y + 52))
sleep 0.5
xdotool click 1
dialog=$(window 20 Dialog) || fail "the compare dialog did not open"
sleep 3
click_in "$dialog" 599 311
open_in_dialog "$work/copy.dxf"
window_gone 20 "$dialog" || fail "the compare dialog stayed after the second drawing was chosen"
compare=$(window 60 Compare) || fail "the compare window did not open"
sleep 3
shot compare-window
close_window "$main"
window_gone 20 "$main" || fail "the main window did not close"
sleep 2
kill -0 "$app" || fail "the program ended with its main window while the compare window was open"
shot main-window-closed
hand_over "$work/another.dxf" third
shown=
for _ in $(seq 30); do
  sleep 1
  import -window root "$TMPDIR/handed-over-again.png"
  above "$(share_of "$TMPDIR/handed-over-again.png" "$VIEW" "$DRAWN")" 0.5 && { shown=1; break; }
done
shot handed-over-to-closed-window
[ -n "$(windows_named HarlDiffer)" ] || fail "the main window was not shown again"
[ -n "$shown" ] || fail "the main window came back without the handed-over drawing"

# 6. The main window closed during the read of a large picture ends the program. First the program ends as a
#    person ends it: the compare window closed, then the main window (shown again, under a window of its own).
compare=$(window 20 Compare) || fail "the compare window is gone"
close_window "$compare"
window_gone 20 "$compare" || fail "the compare window did not close"
main=$(window 20 HarlDiffer) || fail "the main window is gone"
close_program
[ "$app_status" -eq 0 ] || fail "the program ended with status $app_status"
python3 - "$work/large.png" <<'PY'
import struct, sys, zlib
width, height = 12288, 9216
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
white = b"\0" + b"\xff" * (3 * width)
ruled = b"\0" + (b"\xff" * 3 * 63 + b"\0\0\0") * (width // 64)
packer = zlib.compressobj(1)
rows = [packer.compress(ruled if y % 64 == 0 else white) for y in range(height)]
with open(sys.argv[1], "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n")
    out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
    out.write(chunk(b"IDAT", b"".join(rows) + packer.flush()))
    out.write(chunk(b"IEND", b""))
PY
"$BIN" "$work/large.png" >>"$work/program.log" 2>&1 &
pids+=($!)
app=$!
main=$(window 60 HarlDiffer) || fail "the main window did not appear"
sleep 0.5
shot large-picture-reading
close_window "$main"
for _ in $(seq 300); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
shot large-picture-window-closed
kill -0 "$app" 2>/dev/null && fail "the program stayed after its window was closed while the picture was read"
set +e
wait "$app"
status=$?
set -e
[ "$status" -eq 0 ] || fail "the program ended with status $status after its window was closed"
[ -z "$(windows_named HarlDiffer)" ] || fail "a main window stayed after the program ended"
# No instance is left to hand the file to: this start is the program, and it shows the picture, named after
# the server address.
start_program "-url=$url" "$work/large.png"
PAPER='rgb(255,255,255)'
shown=
for _ in $(seq 120); do
  import -window root "$TMPDIR/large-picture.png"
  above "$(share_of "$TMPDIR/large-picture.png" "$VIEW" "$PAPER")" 0.5 && { shown=1; break; }
  sleep 1
done
shot large-picture-shown
[ -n "$shown" ] || fail "the next start did not show the picture"
close_program
[ "$app_status" -eq 0 ] || fail "the program ended with status $app_status"
echo "road-d: passed"

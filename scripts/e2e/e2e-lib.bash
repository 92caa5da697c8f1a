# Shared steps of the end-to-end roads (scripts/e2e/*.sh source this; it is not a road itself).
# A road sets ROAD (its short name) before sourcing; afterwards it has:
#   $repo $BIN $SHOTS $work $log $url   the tree, the program, its screenshot folder, a private scratch folder,
#                                       the program's log and the loopback fakes' base URL
#   shot NAME (its file in $last_shot), fail MESSAGE, skip MESSAGE, windows_named NAME,
#   window SECONDS NAME [EXCEPT], window_gone SECONDS ID, click_in WINDOW X Y, wait_log SECONDS PATTERN [FILE],
#   start_program ARGS..., stop_program, close_program (sets $app_status), close_window ID, open_in_dialog PATH,
#   log_in USER PASSWORD, need_corpus RELATIVE-PATH..., corpus_file RELATIVE-PATH, share_of PNG GEOMETRY COLOUR, changed PNG PNG GEOMETRY,
#   row_of PNG X Y0 Y1 COLOUR, drag_in WINDOW X1 Y1 X2 Y2,
#   shot_pixels FILE COLOUR [REGION [FUZZ]]
# Runs under a display (make e2e: an Xvfb of its own, 1920x1200x24, no window manager) with xdotool and ImageMagick's
# import.
set -euo pipefail

e2e_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$e2e_here/../.." && pwd)
BIN=${CONTRAVA_BIN:-$repo/build-release/bin/Contrava}
SHOTS=${E2E_SHOTS:-$repo/build-release/e2e-shots}/$ROAD

for tool in xdotool xwininfo import python3; do
  command -v "$tool" >/dev/null || { echo "$ROAD: $tool is missing (scripts/install-deps)" >&2; exit 1; }
done
[ -x "$BIN" ] || { echo "$ROAD: no program at $BIN" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "$ROAD: no display (run it through make e2e)" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A home of its own: settings, token and logs of this road only.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
export XDG_CACHE_HOME=$work/home/cache TMPDIR=$work/home/tmp
mkdir -p "$XDG_CONFIG_HOME/Harlo" "$XDG_DATA_HOME/Harlo/Contrava" "$XDG_CACHE_HOME" "$TMPDIR" "$SHOTS"
rm -f "$SHOTS"/*.png
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
log=$XDG_DATA_HOME/Harlo/Contrava/log.txt

# Loopback fakes of the family's REST server and account service; the program finds them through the
# Account/* settings and "-url=".
python3 "$e2e_here/fake_services.py" "$work/url" 2>"$work/fake.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/url" ] && break; sleep 0.1; done
url=$(cat "$work/url")
# Server/Url as well as "-url=": a road that starts with a file has no room for the argument.
cat >"$XDG_CONFIG_HOME/Harlo/Contrava.conf" <<CONF
[Server]
Url=$url

[Account]
BaseUrl=$url
WebUrl=$url
CONF

step=0
last_shot=
shot() {
  step=$((step + 1))
  last_shot="$SHOTS/$(printf '%02d' $step)-$1.png"
  import -window root "$last_shot"
  echo "$ROAD: $(printf '%02d' $step) $1"
}
fail() {
  shot "failed"
  echo "$ROAD: FAILED: $*" >&2
  [ -f "$log" ] && tail -n 30 "$log" >&2
  [ -f "$work/program.log" ] && tail -n 30 "$work/program.log" >&2
  exit 1
}
# A road that cannot run here says why and passes.
skip() {
  echo "$ROAD: SKIPPED: $*"
  exit 0
}
# The top-level windows named exactly $1 ("*": any name), larger than a few pixels and mapped, as decimal
# ids, newest last.
# (xwininfo rather than xdotool search: the latter misses the framework's frameless dialogs.)
windows_named() {
  xwininfo -root -tree 2>/dev/null |
    awk -v name="$1" '/^     0x/ && (name == "*" || index(substr($0, index($0, "\"")), "\"" name "\":") == 1) { print $1 }' |
    while read -r hex; do
      xwininfo -id "$hex" 2>/dev/null | grep -q "IsViewable" || continue
      geometry=$(xwininfo -id "$hex" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
      set -- $geometry
      [ "$1" -gt 10 ] && [ "$2" -gt 10 ] && echo $((hex))
    done
}
# Waits up to $1 seconds for a window named $2 other than those listed in $3; prints its id.
window() {
  local id
  for _ in $(seq $(($1 * 10))); do
    id=$(windows_named "$2" | grep -vxF -e "${3:-none}" | tail -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# Clicks at a point of a window, measured from its top-left corner.
click_in() {
  local x y
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}
# Waits up to $1 seconds for the pattern $2 in the program's log (or in the file $3).
wait_log() {
  for _ in $(seq $(($1 * 10))); do grep -q "$2" "${3:-$log}" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
# Drags with the left button inside a window from ($2,$3) to ($4,$5), measured from its corner, in a few
# steps as a hand does.
drag_in() {
  local X Y step
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) mousedown 1
  for step in 1 2 3 4 5; do
    xdotool mousemove $((X + $2 + ($4 - $2) * step / 5)) $((Y + $3 + ($5 - $3) * step / 5))
    sleep 0.1
  done
  xdotool mouseup 1
}
# Pixels of a screenshot within FUZZ (default 12 %) of a colour (an ImageMagick colour name or #rrggbb),
# in the region WxH+X+Y or the whole picture: prints the count and their bounding box in screen pixels
# (left top right bottom; "0 0 -1 -1" when there are none).
shot_pixels() {
  local geometry="${3:-}" box count x0 y0
  x0=0 y0=0
  [ -n "$geometry" ] && { x0=${geometry#*+}; y0=${x0#*+}; x0=${x0%%+*}; }
  read -r count box < <(convert "$1" ${geometry:+-crop "$geometry" +repage} -alpha off -fuzz "${4:-12}%" \
    -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)] %@\n' info: 2>/dev/null)
  if [ "${count:-0}" -eq 0 ]; then echo "0 0 0 -1 -1"; return; fi
  # %@ is WxH+X+Y of the trimmed box, within the region.
  local w=${box%%x*} rest=${box#*x}
  local h=${rest%%+*} bx=${rest#*+}
  local by=${bx#*+}
  bx=${bx%%+*}
  echo "$count $((x0 + bx)) $((y0 + by)) $((x0 + bx + w - 1)) $((y0 + by + h - 1))"
}
start_program() {
  "$BIN" "$@" >>"$work/program.log" 2>&1 &
  pids+=($!)
  app=$!
  main=$(window 60 HarlDiffer) || fail "the main window did not appear"
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  sleep 2
}
stop_program() {
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
}

# ---- Documents, dialogs and what the screen shows ----

# Waits up to $1 seconds until the window $2 is gone (closed or unmapped).
window_gone() {
  for _ in $(seq $(($1 * 10))); do
    xwininfo -id "$2" 2>/dev/null | grep -q IsViewable || return 0
    sleep 0.1
  done
  return 1
}
# Asks a window to close as its close button would (WM_DELETE_WINDOW): without a window manager nobody else
# sends it.
close_window() {
  python3 - "$1" <<'PY'
import ctypes, sys
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("close_window: no display")
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = int(sys.argv[1], 0)
event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x11.XSendEvent(display, event.xclient.window, 0, 0, ctypes.byref(event))
x11.XFlush(display)
x11.XCloseDisplay(display)
PY
}
# Closes the program's main window as a person would, so that it saves its settings, and waits for the end;
# the program's exit status is then in $app_status.
close_program() {
  close_window "$main"
  for _ in $(seq 600); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && fail "the program did not end when its window was closed"
  set +e
  wait "$app" 2>/dev/null
  app_status=$?
  set -e
}
# Types a path into the open dialog that is coming up and accepts it.
open_in_dialog() {
  local dialog
  dialog=$(window 20 "Open File") || fail "the open dialog did not appear"
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool type --delay 15 "$1"
  xdotool key Return
  window_gone 20 "$dialog" || fail "the open dialog did not take $1"
}
# Fills the login window that is coming up (the account service's fake takes any user with its password).
log_in() {
  local dialog
  dialog=$(window 20 Contrava) || fail "the login window did not open"
  shot login-window
  click_in "$dialog" 442 104
  xdotool type --delay 20 "$1"
  click_in "$dialog" 442 148
  xdotool type --delay 20 "$2"
  shot typed
  click_in "$dialog" 442 236
}
# A file of the wider corpus (../shared/data), as an absolute path.
corpus_file() {
  local data=${CONTRAVA_DATA_DIR:-$repo/../shared/data}
  echo "$(cd "$(dirname "$data/$1")" 2>/dev/null && pwd)/$(basename "$1")"
}
# The road skips when a corpus file it names is absent. Called in the road's own shell: a skip inside $(...)
# would end only the subshell, and the road would go on to fail.
need_corpus() {
  local f
  for f; do
    [ -f "$(corpus_file "$f")" ] || skip "the corpus file $f is absent (../shared/data beside the checkout)"
  done
}
# The share (0..1) of a region WxH+X+Y of a screenshot that has a colour ("rgb(r,g,b)", within 3 %).
share_of() {
  convert "$1" -crop "$2" +repage -fuzz 3% -fill black +opaque "$3" -fill white -opaque "$3" \
    -format '%[fx:mean]' info: 2>/dev/null
}
# How many pixels of a region differ between two screenshots.
changed() {
  convert "$1" -crop "$3" +repage "$TMPDIR/changed-1.png" && convert "$2" -crop "$3" +repage "$TMPDIR/changed-2.png"
  compare -metric AE "$TMPDIR/changed-1.png" "$TMPDIR/changed-2.png" null: 2>&1 | awk 'NR == 1 { print int($1) }'
}
# The middle row (screen y) of the first run of a colour in column X between Y0 and Y1 of a screenshot.
row_of() {
  convert "$1" -crop "1x$(($4 - $3))+$2+$3" +repage -fuzz 3% -fill black +opaque "$5" -fill white -opaque "$5" \
    txt:- 2>/dev/null | awk -v y0="$3" -F'[,:]' '
      /^#/ { next }
      /#FFFFFF/ { if (!done) { if (first == "") first = $2; last = $2 }; next }
      { if (first != "") done = 1 }
      END { if (first != "") print y0 + int((first + last) / 2) }'
}

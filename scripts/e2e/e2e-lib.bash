# Shared steps of the end-to-end roads (scripts/e2e/*.sh source this; it is not a road itself).
# A road sets ROAD (its short name) before sourcing; afterwards it has:
#   $repo $BIN $SHOTS $work $log $url   the tree, the program, its screenshot folder, a private scratch folder,
#                                       the program's log and the loopback fakes' base URL
#   shot NAME, fail MESSAGE, windows_named NAME, window SECONDS NAME [EXCEPT], click_in WINDOW X Y,
#   wait_log SECONDS PATTERN [FILE], start_program ARGS..., stop_program,
#   drag_in WINDOW X1 Y1 X2 Y2, type_file_name PATH, shot_pixels FILE COLOUR [REGION [FUZZ]]
# Runs under a display (make e2e: xvfb-run, 1920x1200x24, no window manager) with xdotool and ImageMagick's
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
cat >"$XDG_CONFIG_HOME/Harlo/Contrava.conf" <<CONF
[Account]
BaseUrl=$url
WebUrl=$url
CONF

step=0
shot() {
  step=$((step + 1))
  import -window root "$SHOTS/$(printf '%02d' $step)-$1.png"
  echo "$ROAD: $(printf '%02d' $step) $1"
}
fail() {
  shot "failed"
  echo "$ROAD: FAILED: $*" >&2
  [ -f "$log" ] && tail -n 30 "$log" >&2
  [ -f "$work/program.log" ] && tail -n 30 "$work/program.log" >&2
  exit 1
}
# The top-level windows named exactly $1 ("*": any name), larger than a few pixels and mapped, as decimal
# ids, newest last.
# (xwininfo rather than xdotool search: the latter misses the framework's frameless dialogs.)
windows_named() {
  xwininfo -root -tree 2>/dev/null |
    awk -v name="\"$1\":" '/^     0x/ && (name == "\"*\":" || index($0, " " name " ") > 0) { print $1 }' |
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
# Types a path into the program's "Open File" dialog (Qt's own, whose file-name field has the focus)
# and accepts it.
type_file_name() {
  local dialog
  dialog=$(window 20 "Open File") || fail "the Open File dialog did not appear"
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool type --delay 10 "$1"
  xdotool key Return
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

#!/usr/bin/env bash
# Road (d): log in, stay logged in, hand a drawing to the running program.
#   1. The program starts against loopback fakes of the family's REST server and the account service
#      ("-url=" and the Account/* settings); the UI configuration asks for privacy consent.
#   2. Login on the quick access bar, user and password typed, the privacy notice accepted: the status bar
#      shows the user.
#   3. A restart logs in by the stored token, without a dialog.
#   4. A second start with a DXF path hands it over and ends with -1; the first window comes forward.
# Runs under a display (make e2e: xvfb-run, 1920x1200x24, no window manager) with xdotool and ImageMagick's
# import. Screenshots of every step go to $E2E_SHOTS.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
BIN=${CONTRAVA_BIN:-$repo/build-release/bin/Contrava}
SHOTS=${E2E_SHOTS:-$repo/build-release/e2e-shots}/road-d
USER_NAME=e2e.user@example.com
PASSWORD=e2e-pass
DRAWING=$repo/tests/data/dxf/skymakerolof_arrayed-holes.dxf

for tool in xdotool xwininfo import python3; do
  command -v "$tool" >/dev/null || { echo "road-d: $tool is missing (scripts/install-deps)" >&2; exit 1; }
done
[ -x "$BIN" ] || { echo "road-d: no program at $BIN" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "road-d: no display (run it through make e2e)" >&2; exit 1; }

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
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
log=$XDG_DATA_HOME/Harlo/Contrava/log.txt

python3 "$here/fake_services.py" "$work/url" 2>"$work/fake.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/url" ] && break; sleep 0.1; done
url=$(cat "$work/url")
cat >"$XDG_CONFIG_HOME/Harlo/Contrava.conf" <<EOF
[Account]
BaseUrl=$url
WebUrl=$url
EOF
# The downloaded UI configuration is an archive holding one XML document; this one asks for consent.
python3 -c 'import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as archive:
    archive.writestr("UiConfig.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<UiConfig checkGDPR=\"true\"/>\n")
' "$XDG_DATA_HOME/Harlo/Contrava/UiConfig.xml"

step=0
shot() {
  step=$((step + 1))
  import -window root "$SHOTS/$(printf '%02d' $step)-$1.png"
  echo "road-d: $(printf '%02d' $step) $1"
}
fail() {
  shot "failed"
  echo "road-d: FAILED: $*" >&2
  [ -f "$log" ] && tail -n 30 "$log" >&2
  exit 1
}
# The top-level windows named exactly $1 ("*": any name), larger than a few pixels and mapped, as decimal
# ids, newest last.
# (xwininfo rather than xdotool search: the latter misses the framework's frameless dialogs.)
windows_named() {
  xwininfo -root -tree 2>/dev/null |
    awk -v name="\"$1\":" '/^     0x/ && (name == "\"*\":" || $2 == name) { print $1 }' |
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
wait_log() {
  for _ in $(seq $(($1 * 10))); do grep -q "$2" "$log" 2>/dev/null && return 0; sleep 0.1; done
  return 1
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

# 1. First start, logged out.
start_program "-url=$url"
shot started

# 2. Login on the quick access bar: the third command (Help, About, Login) left of the title. Without a
#    window manager the windows keep their own sizes; the points below are measured from each window's corner.
click_in "$main" "${LOGIN_X:-126}" "${LOGIN_Y:-16}"
dialog=$(window 20 Contrava) || fail "the login window did not open"
shot login-window
click_in "$dialog" 442 104
xdotool type --delay 20 "$USER_NAME"
click_in "$dialog" 442 148
xdotool type --delay 20 "$PASSWORD"
shot typed
click_in "$dialog" 442 236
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
set +e
"$BIN" "$DRAWING" >"$work/second.log" 2>&1
second=$?
set -e
[ "$second" -eq 255 ] || fail "the second start ended with $second, not 255"
! grep -q "did not answer" "$work/second.log" || fail "the running instance did not answer the hand-off"
sleep 3
shot handed-over
kill -0 "$app" || fail "the first instance is gone"
echo "road-d: passed"

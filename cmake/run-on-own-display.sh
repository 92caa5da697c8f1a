#!/bin/sh
# run-on-own-display.sh <screen WxHxD> <program> [arguments...]
# Runs a program on an X server of its own (Xvfb) and stops the server afterwards; the program's status is
# the script's. Xvfb picks a free display number itself and tells it once it accepts connections
# (-displayfd), so runs started together never meet on one display. xvfb-run -a guesses a number from the
# lock files first; after ten lost races it runs the program on a display that is not its own. The server
# does not reset when its last client leaves (-noreset): a client that connects during a reset is refused,
# as a program starting while a script's short X clients come and go.
set -e
screen=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/own-display.XXXXXX")
xvfb=
stop() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap stop EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

mkfifo "$dir/display"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "$screen" 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
# The number comes with its newline once the server is ready; end of file first means it failed to start.
number=
read -r number <"$dir/display" || true
if [ -z "$number" ]; then
  echo "run-on-own-display.sh: Xvfb did not start:" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
DISPLAY=:$number
export DISPLAY
unset XAUTHORITY
status=0
"$@" || status=$?
exit $status

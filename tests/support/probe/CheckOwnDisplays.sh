#!/bin/sh
# CheckOwnDisplays.sh <runner> [runner arguments...]
# Starts many programs at once, each through the runner (a command that runs the program given after its
# own arguments on an X server), and checks that each had an X server of its own: every program reaches its
# display, and while all of them run no two share one.
set -u
count=24
dir=$(mktemp -d "${TMPDIR:-/tmp}/own-displays.XXXXXX")
trap 'rm -rf "$dir"' EXIT

# Each program notes its display and whether it can reach it, then waits until all have noted theirs (or a
# runner has ended early, so that a failed start does not keep the others waiting), with a backstop.
program='
echo "$DISPLAY" >"$1/$2.display"
xwininfo -root >/dev/null 2>&1 && touch "$1/$2.reached"
for _ in $(seq 600); do
  [ "$(ls "$1" | grep -c "\.display$")" -ge "$3" ] && exit 0
  ls "$1" | grep -q "\.ended$" && exit 0
  sleep 0.1
done
'
i=0
while [ $i -lt $count ]; do
  i=$((i + 1))
  ("$@" sh -c "$program" program "$dir" $i "$count" >"$dir/$i.log" 2>&1; touch "$dir/$i.ended") &
done
wait

failed=0
i=0
while [ $i -lt $count ]; do
  i=$((i + 1))
  if [ ! -e "$dir/$i.reached" ]; then
    echo "run $i did not reach its display '$(cat "$dir/$i.display" 2>/dev/null)':" >&2
    cat "$dir/$i.log" >&2
    failed=1
  fi
done
shared=$(cat "$dir"/*.display 2>/dev/null | sort | uniq -d)
if [ -n "$shared" ]; then
  echo "runs shared the displays:" $shared >&2
  failed=1
fi
[ $failed -eq 0 ] && echo "$count runs, each on a display of its own"
exit $failed

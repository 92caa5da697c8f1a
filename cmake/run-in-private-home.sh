#!/bin/sh
# run-in-private-home.sh <folder> <program> [arguments...]
# Runs a tool or demo that ctest starts with HOME, the XDG folders and the temporary folder inside <folder>,
# made afresh for each run. These programs write settings (QSettings finds the user's through these
# variables): they must never touch the real user's, nor find what an earlier run left.
set -e
home=$1
shift
# The folder is emptied first: only one under a "private-homes" folder is accepted.
case "$home" in
  /*/private-homes/?*) ;;
  *)
    echo "run-in-private-home.sh: not a private home folder: '$home'" >&2
    exit 2
    ;;
esac
rm -rf "$home"
mkdir -p "$home/config" "$home/share" "$home/cache" "$home/tmp" "$home/runtime"
chmod 700 "$home/runtime"
export HOME="$home"
export XDG_CONFIG_HOME="$home/config"
export XDG_DATA_HOME="$home/share"
export XDG_CACHE_HOME="$home/cache"
export XDG_RUNTIME_DIR="$home/runtime"
export TMPDIR="$home/tmp"
if [ -z "$PRIVATE_HOME_UNTOUCHED" ]; then
  exec "$@"
fi
# A tool that must leave the user's settings alone: the named file under the configuration folder must not
# exist after the run.
status=0
"$@" || status=$?
if [ -e "$XDG_CONFIG_HOME/$PRIVATE_HOME_UNTOUCHED" ]; then
  echo "run-in-private-home.sh: the run wrote the user's $PRIVATE_HOME_UNTOUCHED:" >&2
  cat "$XDG_CONFIG_HOME/$PRIVATE_HOME_UNTOUCHED" >&2
  exit 1
fi
exit $status

#!/bin/sh
# Runs the screen-reader test on an X server, a window manager and a session
# bus of its own, as a user's desktop has them, so that runs share no state;
# the accessibility bus comes up on that session bus when the test asks for it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--inside" ]; then
  shift
  ready=$(mktemp -d)
  openbox --sm-disable --startup "touch $ready/up" &
  wm=$!
  tries=0
  while [ ! -e "$ready/up" ] && [ $tries -lt 600 ]; do sleep 0.1; tries=$((tries + 1)); done
  rm -rf "$ready"
  status=0
  /usr/bin/python3 "$here/screen_reader_test.py" "$@" || status=$?
  kill "$wm" 2>/dev/null || true
  wait "$wm" 2>/dev/null || true
  exit $status
fi
for tool in xvfb-run dbus-run-session openbox; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)" >&2; exit 1; }
done
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  dbus-run-session -- sh "$here/run.sh" --inside "$@"

#!/usr/bin/env bash
# Runs inside an X server (xvfb-run): starts a window manager and the host,
# waits for the test page to finish, records the main window's geometry and a
# screenshot of it, then ends the host.
#   x_session.sh <host> <log> <geometry-out> <screenshot-or-empty>
set -uo pipefail
host=$1 log=$2 geometry_out=$3 screenshot=${4:-}

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 0.5

"$host" >"$log" 2>&1 &
pid=$!

finished=0
for _ in $(seq 1 600); do
  if grep -q "CONSOLE LOG E2E DONE" "$log" 2>/dev/null; then finished=1; break; fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done

window=$(xdotool search --onlyvisible --name "^Zelm \(dev\)$" 2>/dev/null | head -1)
if [ -n "$window" ]; then
  xwininfo -id "$window" >"$geometry_out" 2>&1
  # Let the last results paint before the picture is taken.
  sleep 2
  [ -n "$screenshot" ] && import -window "$window" "$screenshot" 2>/dev/null
fi

kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
[ "$finished" = 1 ]

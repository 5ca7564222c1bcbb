#!/usr/bin/env bash
# Runs inside an X server (xvfb-run): starts a window manager and the host,
# clicks into the main window when the page asks for a click, waits for the
# line that ends the page's run, records the main window's geometry and a
# screenshot of it, then ends the host.
#   x_session.sh <host> <log> <geometry-out> <screenshot-or-empty> [<last line>]
set -uo pipefail
host=$1 log=$2 geometry_out=$3 screenshot=${4:-} last_line=${5:-E2E DONE}

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 0.5

"$host" >"$log" 2>&1 &
pid=$!

main_window() { xdotool search --onlyvisible --name "^Zelm \(dev\)$" 2>/dev/null | head -1; }

# Until the page's last line or the host's end: how long the page takes is the
# machine's business, and a page that never finishes meets the test's own
# time limit.
finished=0 clicked=0
while kill -0 "$pid" 2>/dev/null; do
  if grep -q "CONSOLE LOG $last_line" "$log" 2>/dev/null; then finished=1; break; fi
  if [ "$clicked" = 0 ] && grep -q "CONSOLE LOG E2E click-wanted" "$log" 2>/dev/null; then
    window=$(main_window)
    [ -n "$window" ] && xdotool mousemove --window "$window" 100 100 click 1 && clicked=1
  fi
  sleep 0.1
done

window=$(main_window)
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

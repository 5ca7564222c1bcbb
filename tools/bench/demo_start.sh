#!/usr/bin/env bash
# Times the run command (scripts/run.sh, the demo in the desktop host) from
# its start until the main window is on screen, for several runs in a row, and
# stops each run as Ctrl+C would. The first run builds what changed; the later
# ones show a start with nothing to build. Prints one line per run.
#   tools/bench/demo_start.sh [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-2}

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$runs"
fi

log=$(mktemp)
pid=""
trap '[ -n "$pid" ] && kill -TERM -- -"$pid" 2>/dev/null; rm -f "$log"' EXIT

for run in $(seq 1 "$runs"); do
  start=$(date +%s%N)
  setsid bash "$root/scripts/run.sh" >"$log" 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name '^Zelm \(dev\)$' >/dev/null 2>&1; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "run $run: the run command ended before its window showed:" >&2
      tail -20 "$log" >&2
      exit 1
    fi
    sleep 0.1
  done
  ms=$((($(date +%s%N) - start) / 1000000))
  printf 'run %d: window after %d.%03d s\n' "$run" $((ms / 1000)) $((ms % 1000))
  kill -TERM -- -"$pid" 2>/dev/null || true
  while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
  pid=""
done

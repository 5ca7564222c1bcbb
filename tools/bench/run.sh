#!/usr/bin/env bash
# Runs the host and a minimal WebKitGTK program side by side under Xvfb, both
# serving the same packed bench page, and prints for each: process start to
# the page's first script message (median of the runs), total PSS of the
# program and its web engine processes after the page has loaded, and the time
# of 1,000 sequential IPC calls measured in the page, and how much longer a
# call takes right behind a 20 MiB message than alone. The host is measured
# as built and with its developer tools off (ZELM_DEVTOOLS=off), which a
# development build opens at start-up.
#   tools/bench/run.sh [build-dir] [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-10}
host=$build/tools/bench/zelm-desktop-benchpage
minimal=$build/tools/bench/minimal-webview
for bin in "$host" "$minimal"; do
  [ -x "$bin" ] || { echo "missing $bin: build the targets zelm-desktop-benchpage and minimal-webview" >&2; exit 1; }
done

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs"
fi

. "$root/tools/bench/process_tree.sh"
work=$(mktemp -d)
trap 'rm -rf "$work" 2>/dev/null || true' EXIT

# PSS in KiB of a process and all its descendants (the web engine's processes
# are children of the program).
tree_pss() {
  local total=0 pid
  for pid in $1 $(descendants "$1"); do
    local kb
    kb=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0)
    total=$((total + ${kb:-0}))
  done
  echo "$total"
}

# One run: prints "<start-to-first-message ms> <pss KiB> <ipc ms> <extra ms>". The web
# engine's console output arrives late (buffered), so the page stamps its
# first message with the wall clock and each run is given a fixed time.
run_once() {
  local bin=$1 devtools=$2 home=$work/home-$RANDOM log=$work/log-$RANDOM pid start_ms
  mkdir -p "$home"
  start_ms=$(( $(date +%s%N) / 1000000 ))
  HOME=$home XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache XDG_CONFIG_HOME=$home/config \
    ZELM_WEBVIEW_CONSOLE=stdout ZELM_DEVTOOLS=$devtools "$bin" >"$log" 2>&1 &
  pid=$!
  sleep "${BENCH_SETTLE_SECONDS:-8}"
  local pss
  pss=$(tree_pss "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  local at ipc extra
  at=$(sed -n 's/.*BENCH first-message-at \([0-9]*\).*/\1/p' "$log" | head -1)
  ipc=$(sed -n 's/.*BENCH ipc-1000-ms \([0-9.]*\).*/\1/p' "$log" | head -1)
  extra=$(sed -n 's/.*BENCH after-20mib-extra-ms \(-\{0,1\}[0-9.]*\).*/\1/p' "$log" | head -1)
  echo "$([ -n "$at" ] && echo $((at - start_ms)) || echo NA) $pss ${ipc:-NA} ${extra:-NA}"
}

median() { { grep -v '^NA$' || true; } | sort -n | awk '{a[NR]=$1} END {if (NR == 0) print "NA"; else if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 0.5

declare -A first pss ipc extra
for name in minimal host quiet; do
  bin=$host devtools=on
  [ "$name" = minimal ] && bin=$minimal
  [ "$name" = quiet ] && devtools=off
  : >"$work/$name"
  for _ in $(seq 1 "$runs"); do run_once "$bin" "$devtools" >>"$work/$name"; done
  first[$name]=$(awk '{print $1}' "$work/$name" | median)
  pss[$name]=$(awk '{print $2}' "$work/$name" | median)
  ipc[$name]=$(awk '{print $3}' "$work/$name" | median)
  extra[$name]=$(awk '{print $4}' "$work/$name" | median)
done
kill "$wm" 2>/dev/null || true

mib() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
printf '%-44s %14s %14s %14s\n' "median of $runs runs" "minimal" "host" "host, no tools"
printf '%-44s %11s ms %11s ms %11s ms\n' "process start -> first page script message" \
  "${first[minimal]}" "${first[host]}" "${first[quiet]}"
printf '%-44s %10s MiB %10s MiB %10s MiB\n' "total PSS after load (program + web engine)" \
  "$(mib "${pss[minimal]}")" "$(mib "${pss[host]}")" "$(mib "${pss[quiet]}")"
printf '%-44s %11s ms %11s ms %11s ms\n' "1,000 sequential IPC calls" "${ipc[minimal]}" "${ipc[host]}" "${ipc[quiet]}"
printf '%-44s %11s ms %11s ms %11s ms\n' "a call behind a 20 MiB message, extra" "${extra[minimal]}" "${extra[host]}" "${extra[quiet]}"

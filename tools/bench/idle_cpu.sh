#!/usr/bin/env bash
# CPU of a resting program: the demo host (scripts/demo.sh, signed in against
# the platform stand-in) on Home, on an open chat and with its window closed
# to the tray, each measured over the same span beside the minimal WebKitGTK
# program showing its static bench page. Counts the CPU time of the program
# and all its descendants (the web engine's web and network processes) and
# prints it as a share of one core, with the ratio to the minimal program.
# The machine's load is printed too: on a shared machine only the program's
# own CPU time means anything.
#   tools/bench/idle_cpu.sh [seconds]   (default 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$seconds"
fi

. "$root/tools/bench/process_tree.sh"
work=$(mktemp -d)
demo_pid="" minimal_pid="" wm=""
# Whatever it finds gone already, it leaves the status the run ended with.
cleanup() {
  if [ -n "$minimal_pid" ]; then kill "$minimal_pid" 2>/dev/null || true; fi
  if [ -n "$demo_pid" ]; then kill -TERM "$demo_pid" 2>/dev/null && wait "$demo_pid" 2>/dev/null || true; fi
  if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
  rm -rf "$work" 2>/dev/null || true
}
trap cleanup EXIT
fail() { echo "idle_cpu: $*" >&2; [ -f "$work/demo.log" ] && tail -30 "$work/demo.log" >&2; exit 1; }

# A profile of its own, so the demo host starts signed out and the second
# launch that opens the chat finds this host and no other.
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The run command's demo folder, port and build folder (demo.sh's defaults):
# the demo host is built for one demo folder at a time, so one of its own
# would have the run command's next start build it again.
export ZELM_BUILD_DIR=${ZELM_BUILD_DIR:-$root/build}
export DEMO_PLATFORM_PORT=${DEMO_PLATFORM_PORT:-4180}
# Without developer tools the page fills the window, so the sign-in form's
# place is known.
export ZELM_DEVTOOLS=off
stand_in=http://127.0.0.1:$DEMO_PLATFORM_PORT

wait_for() {  # wait_for <seconds> <command...>
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.5
  done
}

# "<pid> <user+system clock ticks>" for a process and all its descendants.
tree_ticks() {
  local pid
  for pid in $1 $(descendants "$1"); do
    # The command name may hold spaces; the fields after it do not.
    sed -n 's/^.*) //p' "/proc/$pid/stat" 2>/dev/null | awk -v pid="$pid" '{print pid, $12 + $13}'
  done
}
# Share of one core, in per cent, that a process tree used over the next
# $seconds. A process that ends within the span is left out, one that starts
# counts from zero.
cpu_percent() {
  tree_ticks "$1" >"$work/before"
  sleep "$seconds"
  tree_ticks "$1" >"$work/after"
  awk -v hz="$(getconf CLK_TCK)" -v s="$seconds" '
    NR == FNR { before[$1] = $2; next }
    { used += $2 - before[$1] }
    END { printf "%.2f", 100 * used / hz / s }' "$work/before" "$work/after"
}

# A window manager of its own only where none runs; a second one would
# end at once.
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
fi

echo "building the demo (nothing when up to date), then about $((4 * seconds / 60 + 2)) minutes of measuring"
setsid bash "$root/scripts/demo.sh" --host >"$work/demo.log" 2>&1 &
demo_pid=$!
wait_for 2400 grep -q "Sign in with" "$work/demo.log" || fail "the demo did not start its host"
host_pid=""
host_bin=$ZELM_BUILD_DIR/zelm-desktop-demo
wait_for 60 bash -c "pgrep -P $demo_pid -f '^$host_bin' >/dev/null" || fail "no host under the demo"
host_pid=$(pgrep -P "$demo_pid" -f "^$host_bin")

main_window() { xdotool search --onlyvisible --name '^Zelm \(dev\)$' 2>/dev/null | head -1; }
asked() { curl -sf "$stand_in/__control/log" | grep -q "$1"; }
# Types into the sign-in form (centred in the 800x600 window) until the
# stand-in hears from the signed-in page; a page still loading drops keys.
sign_in() {
  local deadline=$((SECONDS + 600)) window
  until asked authorization; do
    ((SECONDS < deadline)) || return 1
    window=$(main_window)
    if [ -n "$window" ]; then
      xdotool mousemove --window "$window" 400 198 click 1
      xdotool key ctrl+a type --delay 20 ada@example.test
      xdotool key Tab type --delay 20 password
      xdotool key Return
    fi
    wait_for 10 asked authorization || true
  done
}
sign_in || fail "could not sign in"
# Home asks for the agents and who is online; what follows is the rest of
# its loading and entrance, then nothing should move but the presence dots.
wait_for 120 asked '"/agents/online"' || fail "Home did not load"
sleep 10
declare -A host_cpu
host_cpu[home]=$(cpu_percent "$host_pid")

# A second launch with a link hands it to the running host, which opens the
# agent's chat in the main window.
"$host_bin" 'zelm://chat/agt_atlas7k2m' >/dev/null 2>&1 || fail "the link did not reach the host"
wait_for 120 asked '"/agents/agt_atlas7k2m"' || fail "the chat did not open"
sleep 15
host_cpu[chat]=$(cpu_percent "$host_pid")

window=$(main_window)
[ -n "$window" ] || fail "no main window to close"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait_for 60 bash -c '[ -z "$(xdotool search --onlyvisible --name "^Zelm \(dev\)$" 2>/dev/null)" ]' ||
  fail "the main window did not close"
kill -0 "$host_pid" 2>/dev/null || fail "the host ended when its window closed"
sleep 5
host_cpu[tray]=$(cpu_percent "$host_pid")

kill -TERM "$demo_pid" 2>/dev/null
wait "$demo_pid" 2>/dev/null || true
demo_pid=""

cmake --build "$ZELM_BUILD_DIR" --target minimal-webview >/dev/null || fail "could not build minimal-webview"
"$ZELM_BUILD_DIR/tools/bench/minimal-webview" >/dev/null 2>&1 &
minimal_pid=$!
sleep 8
minimal_cpu=$(cpu_percent "$minimal_pid")
kill "$minimal_pid" 2>/dev/null || true
wait "$minimal_pid" 2>/dev/null || true
minimal_pid=""

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1fx", a / b; else print "-" }'; }
printf 'CPU over %s s, %% of one core (program and its web engine processes)\n' "$seconds"
printf '%-22s %10s %10s %8s\n' "" "program" "minimal" "ratio"
for scene in home chat tray; do
  case $scene in
    home) name="Home" ;;
    chat) name="open chat" ;;
    tray) name="closed to the tray" ;;
  esac
  printf '%-22s %9s%% %9s%% %8s\n' "$name" "${host_cpu[$scene]}" "$minimal_cpu" "$(ratio "${host_cpu[$scene]}" "$minimal_cpu")"
done
echo "machine load: $(uptime | sed 's/.*load average/load average/')"

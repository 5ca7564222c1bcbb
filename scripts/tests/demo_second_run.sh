#!/usr/bin/env bash
# The run command's demo in the desktop host, twice with nothing changed in
# between. The first run signs in as Ada; the second builds nothing (neither
# the web build nor ninja has work), serves the stand-in on the same fixed
# port, and opens on the sign-in page: the demo host starts on an emptied data
# folder of its own, while the product's data folder is left alone. Each run
# is stopped the way Ctrl+C stops it and leaves nothing running. Runs in a
# profile of its own on an X server of its own. The demo host is built in the
# given build folder, whose libraries the suite has already built, so the
# first run compiles only what reads the demo's settings.
#   demo_second_run.sh <build-dir> [demo-dir]   (default: a fresh demo folder)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
demo_pid="" x_pid=""
cleanup() {
  [ -n "$demo_pid" ] && kill -- -"$demo_pid" 2>/dev/null
  [ -n "$x_pid" ] && kill "$x_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; for log in "$work"/*.log; do [ -s "$log" ] || continue; echo "--- $log" >&2; tail -40 "$log" >&2; done; exit 1; }

export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export ZELM_BUILD_DIR=$1
export DEMO_DIR=${2:-$work/demo}
export DEMO_PLATFORM_PORT=${DEMO_PLATFORM_PORT:-$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')}
# Without developer tools the page fills the window, so the sign-in form's
# place is known.
export ZELM_DEVTOOLS=off
demo_data=$XDG_DATA_HOME/ai.zelm.desktop.demo
product_data=$XDG_DATA_HOME/ai.zelm.desktop.dev

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
x_pid=$!

# Polls a condition every half second for at most $2 seconds while process
# $1 runs; once that has ended, the condition is checked once more and the
# wait given up.
wait_on() {
  local pid=$1 seconds=$2; shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    kill -0 "$pid" 2>/dev/null || { "$@"; return; }
    ((SECONDS < deadline)) || return 1
    sleep 0.5
  done
}
wait_for() { wait_on $$ "$@"; }
wait_on "$x_pid" 30 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")

started() { grep -q "Sign in with" "$1" && [ -d "$demo_data/webview" ]; }
answers() { curl -sf "http://127.0.0.1:$DEMO_PLATFORM_PORT/__control/state" >/dev/null; }
# The users named by the bearers of the requests the stand-in has received.
signed_in_users() {
  curl -sf "http://127.0.0.1:$DEMO_PLATFORM_PORT/__control/log" | node -e '
    let text = "";
    process.stdin.on("data", (d) => (text += d)).on("end", () => {
      const users = new Set();
      for (const entry of JSON.parse(text).data) {
        const payload = (entry.headers.authorization ?? "").split(" ")[1]?.split(".")[1];
        try { if (payload) users.add(JSON.parse(Buffer.from(payload, "base64url")).sub); } catch {}
      }
      for (const user of users) console.log(user);
    });'
}
main_window() { xdotool search --onlyvisible --name '^Zelm \(dev\)$' 2>/dev/null | head -1; }
# The window shows one colour until the page has drawn; keys sent before then
# are lost.
page_drawn() { [ "$(import -window "$1" -format '%[fx:standard_deviation>0]' info: 2>/dev/null)" = 1 ]; }
# Types into the sign-in form (centred in the 800x600 window) once the page has
# drawn, until the stand-in sees the user's requests; a page still loading may
# drop the keys all the same, so it retries.
sign_in() {
  local email=$1 user=$2 deadline=$((SECONDS + 180)) window
  until signed_in_users | grep -qx "$user"; do
    ((SECONDS < deadline)) && kill -0 "$demo_pid" 2>/dev/null || return 1
    window=$(main_window)
    if [ -z "$window" ] || ! page_drawn "$window"; then
      sleep 0.5
    else
      xdotool mousemove --window "$window" 400 198 click 1
      xdotool key ctrl+a type --delay 20 "$email"
      xdotool key Tab type --delay 20 password
      xdotool key Return
      wait_on "$demo_pid" 10 bash -c "curl -sf http://127.0.0.1:$DEMO_PLATFORM_PORT/__control/log | grep -q authorization"
    fi
  done
}

start_demo() {
  setsid bash "$root/scripts/demo.sh" --host >"$1" 2>&1 &
  demo_pid=$!
  if ! wait_on "$demo_pid" 2400 started "$1"; then
    kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended before it started the host ($1)"
    fail "the demo did not start the host ($1)"
  fi
  answers || fail "no stand-in on the fixed port $DEMO_PLATFORM_PORT"
}
# SIGTERM, as a background job ignores SIGINT; the script treats both alike.
stop_demo() {
  kill -TERM "$demo_pid"
  wait_for 60 bash -c "! pgrep -g $demo_pid >/dev/null" || fail "the demo left processes running: $(pgrep -a -g "$demo_pid")"
  demo_pid=""
  ! answers || fail "the stand-in is still running after the demo ended"
}

start_demo "$work/run1.log"
sign_in ada@example.test user_ada || fail "could not sign in as Ada in the first run"
stop_demo
# A mark in the demo's data folder, and the product's own data.
echo stored >"$demo_data/marker"
mkdir -p "$product_data" && echo kept >"$product_data/marker"

start_demo "$work/run2.log"
grep -q "demo: building the web UI" "$work/run2.log" && fail "the second run built the web UI again"
grep -q "ninja: no work to do" "$work/run2.log" || fail "the second run's host build had work to do"
[ ! -e "$demo_data/marker" ] || fail "the demo host started on the last run's data"
[ -e "$product_data/marker" ] || fail "the demo touched the product's data folder"
grep -q "127.0.0.1:$DEMO_PLATFORM_PORT\"" "$DEMO_DIR/settings.json" || fail "the settings do not name the fixed port"
# Open on the sign-in page, Grace can sign in; Ada's session is gone.
sign_in grace@example.test user_grace || fail "the second run did not open on the sign-in page"
! signed_in_users | grep -qx user_ada || fail "the second run still acted as Ada"
stop_demo
echo "PASS: the second run built nothing and opened on the sign-in page"

#!/usr/bin/env bash
# Runs inside an X server (xvfb-run) with a window manager: plays the user on
# the test page's "Open Console" button and checks the windows and what the
# console page reported.
#   console_session.sh <host> <work-dir>
set -uo pipefail
host=$1 work=$2
log=$work/host.log
. "$(dirname "$0")/../session_helpers.sh"
reported() { grep -qxF "$1" "$work/results"; }
collect() { sed -n 's/.*CONSOLE LOG \(E2E .*\)/\1/p' "$log" >"$work/results"; }
saw() { collect; reported "$1"; }
console_title="^Console .* Atlas$"
active_name() { xdotool getactivewindow getwindowname 2>/dev/null; }
press() { xdotool mousemove --window "$main" 200 150 click 1; }

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 0.5

"$host" >"$log" 2>&1 &
pid=$!
wait_for 600 saw "E2E ready" || fail "the test page did not start"
wait_for 50 find_main || fail "no main window"

press
wait_for 300 saw "E2E press 1 ok" || fail "the first press did not open the console"
wait_for 300 saw "E2E console done" || fail "the console page did not load and report"
wait_for 100 visible "$console_title" || fail "no console window is shown"

# The main window in front again, then the second press.
timeout 10 xdotool windowactivate --sync "$main" 2>/dev/null
wait_for 50 bash -c '[ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "Zelm (dev)" ]' ||
  fail "the main window did not come to the front"
press
wait_for 300 saw "E2E press 2 ok" || fail "the second press failed"
wait_for 50 bash -c "xdotool getactivewindow getwindowname 2>/dev/null | grep -q '$console_title'" ||
  fail "the second press left \"$(active_name)\" in front, not the console"
sleep 1
collect
echo "--- results"
cat "$work/results"

consoles=$(xdotool search --onlyvisible --name "$console_title" 2>/dev/null | wc -l)
[ "$consoles" = 1 ] || fail "$consoles console windows are shown"
[ "$(grep '^E2E windows ' "$work/results" | tail -1)" = "E2E windows console-127,main" ] ||
  fail "the host lists other windows than main and one console"
reported "E2E console token tok+/=1" || fail "the console page did not get its token"
[ "$(grep -c '^E2E console token ' "$work/results")" = 1 ] || fail "the console page loaded more than once"
for cmd in "plugin:window|get_all_windows" "plugin:webview|create_webview_window" toggle_popout_chat \
  "plugin:event|emit" "plugin:opener|open_url" "plugin:store|load" "plugin:process|exit" raw; do
  grep -qE "^E2E console ${cmd//|/\\|} (refused|no-bridge|no-handler)" "$work/results" ||
    fail "the console page's call of $cmd was not refused"
done
kill -0 "$pid" 2>/dev/null || fail "the host ended"

kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
finish "console window end-to-end"

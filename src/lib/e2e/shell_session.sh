#!/usr/bin/env bash
# Runs inside an X server (xvfb-run) with a window manager and an XEmbed tray
# host: plays the user on the host's hot-key, a second launch with a link,
# launch at login, closing the main window (also while its page holds unsaved
# work) and the tray menu, and checks what the host and its pages do. The tray icon is clicked where the tray host
# shows it; menu items are chosen through the shell's control FIFO, since the
# popped-up menu cannot be found by item.
#   shell_session.sh <host> <work-dir>
set -uo pipefail
host=$1 work=$2
log=$work/host.log
. "$(dirname "$0")/session_helpers.sh"
alive() { kill -0 "$pid" 2>/dev/null; }
find_tray_icon() { tray_icon=$(xdotool search --classname "^main-tray$" 2>/dev/null | head -1); [ -n "$tray_icon" ]; }

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
tray_host=$!
sleep 0.5

mkfifo "$work/control"
export ZELM_SHELL_CONTROL=$work/control
"$host" >"$log" 2>&1 &
pid=$!
wait_for 600 grep -q "CONSOLE LOG SHELL main ready" "$log" || fail "the main page did not start"
# The tray host embeds the icons by now; embedding them logs nothing.
wait_for 50 find_tray_icon || fail "the tray host shows no main-tray icon"
! grep -q "Gdk-CRITICAL" "$log" || fail "the start logged: $(grep -m1 Gdk-CRITICAL "$log")"

# The hot-key opens the popout, focused; pressed again it hides it.
xdotool key ctrl+shift+a
wait_for 300 visible "^Zelm Chat$" || fail "Control+Shift+A did not show a window named \"Zelm Chat\""
wait_for 100 grep -q "CONSOLE LOG SHELL main hotkey null" "$log" || fail "main did not hear hotkey-toggle-chat"
wait_for 300 grep -q "CONSOLE LOG SHELL popout-chat ready" "$log"
xdotool key ctrl+shift+a
wait_for 100 hidden "^Zelm Chat$" || fail "a second Control+Shift+A did not hide the focused popout"

# A second launch with a link hands it over and ends at once.
start=$(date +%s%N)
ZELM_SHELL_CONTROL= timeout "$launch_timeout" "$host" 'zelm://chat/a1' >"$work/second.log" 2>&1
code=$?
took=$(( ($(date +%s%N) - start) / 1000000 ))
echo "second launch: exit $code after $took ms"
[ "$code" = 0 ] || fail "the second launch ended with $code"
wait_for 100 grep -q 'CONSOLE LOG SHELL main deep-link "zelm://chat/a1"' "$log" || fail "main did not receive the link"
sleep 1
[ "$(lines 'main deep-link "zelm://chat/a1"')" = 1 ] || fail "main received the link $(lines 'main deep-link "zelm://chat/a1"') times"

# Launch at login, switched on and off from the page.
entry=$XDG_CONFIG_HOME/autostart/"Zelm Dev.desktop"
ZELM_SHELL_CONTROL= timeout "$launch_timeout" "$host" 'zelm://e2e/autostart-on' >/dev/null 2>&1
wait_for 100 grep -q "CONSOLE LOG SHELL main autostart true" "$log" || fail "enabling launch at login failed"
grep -q '^Exec=".*" "--launched-at-login"$' "$entry" 2>/dev/null || fail "no autostart entry carrying --launched-at-login"
ZELM_SHELL_CONTROL= timeout "$launch_timeout" "$host" 'zelm://e2e/autostart-off' >/dev/null 2>&1
wait_for 100 grep -q "CONSOLE LOG SHELL main autostart false" "$log" || fail "disabling launch at login failed"
[ ! -e "$entry" ] || fail "the autostart entry is still there after disabling"

# page_plays <play> <what it then says>: true once main's page said it (again).
# Plays go to the pages as tray clicks "e2e/<play>", so no key press is needed.
page_plays() {
  local before
  before=$(lines "main $2")
  echo "menu main-tray e2e/$1" >"$work/control"
  wait_for 100 more_lines "main $2" "$before"
}
# Open in the tray builds main again; true once its page is ready.
reopen_main() {
  local before
  before=$(lines "main ready")
  echo "menu main-tray open-home" >"$work/control"
  wait_for 300 visible "^Zelm \(dev\)$" && wait_for 300 more_lines "main ready" "$before"
}

# Closing main leaves the host in the tray; Open brings main back.
close_main
wait_for 100 hidden "^Zelm \(dev\)$" || fail "main did not close"
sleep 0.5
alive || fail "the host ended when main was closed"
reopen_main || fail "the tray's Open did not bring main back"

# A page holding unsaved work is asked before main closes; main closes once
# the page lets the work go. A page that stopped holding, or that hangs, does
# not keep main open.
page_plays hold-close holds-close || fail "main's page did not hold its close"
close_main
wait_for 100 grep -q 'CONSOLE LOG SHELL main close-requested "close"' "$log" || fail "closing main did not ask its page"
visible "^Zelm \(dev\)$" || fail "main closed while its page held unsaved work"
page_plays let-go tray-click
wait_for 100 hidden "^Zelm \(dev\)$" || fail "main did not close when its page let the work go"

reopen_main || fail "the tray's Open did not bring main back after its page closed it"
page_plays hold-close holds-close || fail "the new main page did not hold its close"
page_plays release-close released-close || fail "main's page did not stop holding its close"
close_main
wait_for 100 hidden "^Zelm \(dev\)$" || fail "main did not close once its page held nothing"

reopen_main || fail "the tray's Open did not bring main back a third time"
page_plays hold-close holds-close || fail "main's page did not hold its close again"
page_plays hang hangs || fail "main's page did not start hanging"
close_main
close_main
wait_for 100 hidden "^Zelm \(dev\)$" || fail "a hung page kept main open through a second close"

# A left click on the tray icon brings main back too; it also pops the tray
# menu up, which takes the keyboard, so nothing below presses a key.
wait_for 50 find_tray_icon || fail "the tray host shows no main-tray icon"
before=$(lines "main ready")
xdotool mousemove --window "$tray_icon" 8 8 click 1
wait_for 300 visible "^Zelm \(dev\)$" || fail "a left click on the tray icon did not bring main back"
wait_for 300 more_lines "main ready" "$before" || fail "main's page did not start after the left click"

# Quit asks a page holding unsaved work too, and ends the host with 0 once
# the page lets the work go.
page_plays hold-close holds-close || fail "main's page did not hold its close for Quit"
echo "menu main-tray quit" >"$work/control"
wait_for 100 grep -q 'CONSOLE LOG SHELL main close-requested "quit"' "$log" || fail "Quit did not ask main's page"
alive || fail "Quit ended the host while main's page held unsaved work"
echo "menu main-tray e2e/let-go" >"$work/control"
wait_for 100 bash -c "! kill -0 $pid 2>/dev/null" || fail "Quit did not end the host once the page let go"
wait "$pid"
quit_code=$?
[ "$quit_code" = 0 ] || fail "Quit ended the host with $quit_code"

alive && kill "$pid"
kill "$tray_host" "$wm" 2>/dev/null
wait "$tray_host" "$wm" 2>/dev/null
finish "shell end-to-end"

#!/usr/bin/env bash
# End-to-end test of the host in a Wayland session (weston's headless
# backend, no X server, a session bus of its own with a stand-in panel): the
# window is shown, its page loads and answers IPC, a second launch hands its
# link over, the tray icon is an item of the panel, and the X11-only hot-key
# and XEmbed tray stay away without harm.
#   wayland_e2e.sh <host> <item-watcher>
set -uo pipefail
[ -n "${ZELM_E2E_OWN_BUS:-}" ] || ZELM_E2E_OWN_BUS=1 exec timeout 540 dbus-run-session -- bash "$0" "$@"
host=$1 watcher=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/profile.sh"
export NO_AT_BRIDGE=1
log=$work/host.log
. "$here/session_helpers.sh"
compositor=
pid=
panel=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$compositor" ] && kill "$compositor" 2>/dev/null
  [ -n "$panel" ] && kill "$panel" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

unset DISPLAY
export WAYLAND_DISPLAY=zelm-e2e GDK_BACKEND=wayland
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --shell=kiosk-shell.so --idle-time=0 \
  --width=1280 --height=1024 >"$work/weston.log" 2>&1 &
compositor=$!
wait_for 100 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || { cat "$work/weston.log"; fail "weston did not start"; finish "wayland"; }

"$watcher" >"$work/panel.log" 2>&1 &
panel=$!
wait_for 50 grep -q "^watching" "$work/panel.log" || fail "the stand-in panel did not start"

timeout 500 "$host" >"$log" 2>&1 &
pid=$!
# The page's listen calls answer before it reports ready.
wait_for 600 grep -q "CONSOLE LOG SHELL main ready" "$log" || fail "the main page did not load or its IPC did not answer"
kill -0 "$pid" 2>/dev/null || fail "the host ended"

timeout "$launch_timeout" "$host" 'zelm://chat/wayland' >"$work/second.log" 2>&1
code=$?
[ "$code" = 0 ] || fail "a second launch ended with $code"
wait_for 100 grep -q 'CONSOLE LOG SHELL main deep-link "zelm://chat/wayland"' "$log" ||
  fail "main did not receive the second launch's link"
kill -0 "$pid" 2>/dev/null || fail "the host ended"
grep -q "^item id=main-tray title=Zelm .* items=.*Open Zelm" "$work/panel.log" ||
  fail "main-tray is not an item of the panel: $(cat "$work/panel.log")"
# Without a seat (headless) GTK complains about the keyboard; nothing may touch X.
grep -qi "cannot open display\|X11\|Xlib" "$log" && fail "X11 trouble under Wayland: $(grep -i "display\|X11\|Xlib" "$log" | head -3)"
finish "wayland end-to-end"

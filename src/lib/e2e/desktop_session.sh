#!/usr/bin/env bash
# Runs inside an X server (xvfb-run) on a private session bus: installs the
# desktop entry, then starts a stand-in panel of the item protocol, a
# notification daemon and the host, and checks the window icons, the tray
# item and its menu over D-Bus, notifications with and without a daemon, and
# a restart after which the new process is the single instance.
#   desktop_session.sh <host> <item-watcher> <install-desktop-entry.sh> <work-dir>
set -uo pipefail
host=$(realpath "$1") watcher=$2 installer=$3 work=$4
log=$work/host.log
. "$(dirname "$0")/session_helpers.sh"
export NO_AT_BRIDGE=1
panel=$work/panel.log

# --- The desktop entry and the icon theme.
bash "$installer" "$host" >/dev/null 2>&1 || fail "the desktop entry did not install"
entry=$XDG_DATA_HOME/applications/zelm-desktop.desktop
for field in "Type=Application" "Name=Zelm Dev" "Exec=\"$host\" %u" "Icon=zelm-desktop" \
             "MimeType=x-scheme-handler/zelm;"; do
  grep -qxF "$field" "$entry" 2>/dev/null || fail "the desktop entry lacks $field"
done
png_size() { od -An -tu1 -j16 -N8 "$1" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}'; }
for size in 16 32 48 64 128 256; do
  icon=$XDG_DATA_HOME/icons/hicolor/${size}x${size}/apps/zelm-desktop.png
  [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "no ${size}x${size} icon in the hicolor theme"
done

# The running programs: processes with the host's command line, less the
# children one of them has forked and not yet turned into a web engine
# process, which show its command line until then.
instances() {
  local pid parent
  for pid in $(pgrep -xf "$host"); do
    parent=$(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ')
    [ -n "$parent" ] || continue
    [ "$(tr '\0' ' ' <"/proc/$parent/cmdline" 2>/dev/null)" = "$host " ] || echo "$pid"
  done
}

# --- The session: window manager, panel, notification daemon, host.
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
"$watcher" >"$panel" 2>&1 &
panel_pid=$!
dunst >/dev/null 2>&1 &
daemon=$!
wait_for 50 grep -q "^watching" "$panel" || fail "the stand-in panel did not start"
wait_for 50 gdbus introspect --session --dest org.freedesktop.Notifications --object-path /org/freedesktop/Notifications \
  >/dev/null 2>&1 || fail "the notification daemon did not start"

"$host" >"$log" 2>&1 &
pid=$!
wait_for 600 grep -q "CONSOLE LOG SHELL main ready" "$log" || fail "the main page did not start"

# --- Window icons: every window, at its own size and the small one.
has_icon() { xprop -id "$1" _NET_WM_ICON 2>/dev/null | grep -q "Icon (32 x 32)" &&
             xprop -id "$1" _NET_WM_ICON 2>/dev/null | grep -q "Icon (16 x 16)"; }
wait_for 50 find_main && { has_icon "$main" || fail "main has no 32 and 16 pixel _NET_WM_ICON"; }
xdotool key ctrl+shift+a
wait_for 300 visible "^Zelm Chat$" || fail "Control+Shift+A did not open the popout"
popout=$(xdotool search --onlyvisible --name "^Zelm Chat$" 2>/dev/null | head -1)
[ -n "$popout" ] && { has_icon "$popout" || fail "the popout has no _NET_WM_ICON"; }

# --- The tray item: registered with the panel, titled and with its menu.
item_line() { grep "^item id=main-tray " "$panel" | tail -1; }
test_items() { [ "$(grep -c "^item id=main-tray " "$panel")" -ge "$1" ]; }
wait_for 100 grep -q "^item id=main-tray " "$panel" || fail "main-tray did not register with the panel"
item=$(item_line)
[[ "$item" == *" title=Zelm "* ]] || fail "main-tray's title is not \"Zelm\": $item"
[[ "$item" =~ items=[0-9]+:Open\ Zelm\|[0-9]+:New\ chat\|[0-9]+:---\|[0-9]+:Settings…\|[0-9]+:---\|[0-9]+:Quit\ Zelm$ ]] ||
  fail "main-tray's menu is not Open, New chat, Settings…, Quit: $item"
grep -q "^item id=main " "$panel" || fail "the configured icon did not register with the panel"
# choose <label>: what a panel sends when the user picks the menu item.
choose() {
  local line bus menu id
  line=$(item_line)
  bus=$(sed -n 's/.* bus=\([^ ]*\) .*/\1/p' <<<"$line")
  menu=$(sed -n 's/.* menu=\([^ ]*\) .*/\1/p' <<<"$line")
  id=$(sed -n 's/.* items=//p' <<<"$line" | tr '|' '\n' | grep -F ":$1" | head -1 | cut -d: -f1)
  [ -n "$id" ] && gdbus call --session --dest "$bus" --object-path "$menu" \
    --method com.canonical.dbusmenu.Event "$id" clicked "<0>" 0 >/dev/null
}

close_main
wait_for 100 hidden "^Zelm \(dev\)$" || fail "main did not close"
before=$(lines "main ready")
choose "Open Zelm" || fail "the menu could not be driven over D-Bus"
wait_for 300 visible "^Zelm \(dev\)$" || fail "Open Zelm from the item's menu did not bring main back"
wait_for 300 more_lines "main ready" "$before" || fail "Open Zelm did not load main's page again"

# Settings… after main was closed reaches the rebuilt page once.
close_main
wait_for 100 hidden "^Zelm \(dev\)$" || fail "main did not close a second time"
before=$(lines "main ready")
choose "Settings" || fail "Settings… could not be chosen"
wait_for 300 more_lines "main ready" "$before" || fail "Settings… did not rebuild main"
wait_for 50 more_lines 'main tray-click "settings"' 0
sleep 0.5
[ "$(lines 'main tray-click "settings"')" = 1 ] || fail "the rebuilt main heard Settings… $(lines 'main tray-click "settings"') times"

# --- Notifications: granted with a daemon, shown there with title and body.
timeout "$launch_timeout" "$host" 'zelm://e2e/notify' >/dev/null 2>&1
wait_for 100 grep -q "CONSOLE LOG SHELL main permission granted" "$log" || fail "permission not granted with a daemon"
wait_for 100 grep -q "CONSOLE LOG SHELL main notified" "$log" || fail "the notification was not sent"
dunstctl close-all >/dev/null 2>&1
shown=$(dunstctl history 2>/dev/null)
grep -q '"Reply from Ada"' <<<"$shown" && grep -q '"The report is ready."' <<<"$shown" ||
  fail "the daemon did not show the title and body: $shown"
# Without one the page is not told "granted".
kill "$daemon" 2>/dev/null
wait "$daemon" 2>/dev/null
timeout "$launch_timeout" "$host" 'zelm://e2e/permission' >/dev/null 2>&1
wait_for 100 grep -q "CONSOLE LOG SHELL main permission denied" "$log" || fail "permission not denied without a daemon"

# --- Restart: the new process takes over as the single instance.
before=$(lines "main ready")
timeout "$launch_timeout" "$host" 'zelm://e2e/restart' >/dev/null 2>&1
wait_for 100 bash -c "! kill -0 $pid 2>/dev/null" || fail "the restart did not end the old process"
wait "$pid" 2>/dev/null
pid=""
wait_for 600 more_lines "main ready" "$before" || fail "the restarted program did not show main"
# A child the old program forked as it ended shows the program's command line
# until it turns into a web engine process, with no program left as its parent.
one_instance() { [ "$(instances | wc -l)" = 1 ]; }
wait_for 100 one_instance || fail "$(instances | wc -l) instances run after the restart"
pid=$(instances)
timeout "$launch_timeout" "$host" 'zelm://chat/after-restart' >"$work/second.log" 2>&1
code=$?
[ "$code" = 0 ] || fail "a launch after the restart ended with $code"
wait_for 100 grep -q 'CONSOLE LOG SHELL main deep-link "zelm://chat/after-restart"' "$log" ||
  fail "the restarted process did not receive a second launch's link"
wait_for 100 one_instance || fail "$(instances | wc -l) instances run after a launch that followed the restart"

# Quit from the new process's item ends it with 0.
wait_for 100 test_items 2 || fail "the restarted program's item did not register"
choose "Quit Zelm"
wait_for 100 bash -c "! kill -0 $pid 2>/dev/null" || fail "Quit did not end the restarted host"

[ -n "$pid" ] && kill "$pid" 2>/dev/null
kill "$panel_pid" "$wm" 2>/dev/null
wait "$panel_pid" "$wm" 2>/dev/null
finish "desktop end-to-end"

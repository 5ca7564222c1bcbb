#!/usr/bin/env bash
# End-to-end test of the host on a desktop session: its own session bus
# (with a stand-in panel of the item protocol and a notification daemon), X
# under Xvfb with a window manager, and a profile of its own.
#   desktop_e2e.sh <host> <item-watcher> <install-desktop-entry.sh>
set -uo pipefail
host=$1 watcher=$2 installer=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/profile.sh"
# A session bus that starts no service on demand: what runs is what the test
# started, so "no notification daemon" really means none.
cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work/run</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
timeout 540 dbus-run-session --config-file="$work/bus.conf" -- \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$here/desktop_session.sh" "$host" "$watcher" "$installer" "$work"

#!/usr/bin/env bash
# End-to-end test of the desktop shell under Xvfb with a window manager and a
# tray host, on a profile of its own.
#   shell_e2e.sh <host>
set -uo pipefail
host=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/profile.sh"
timeout 540 xvfb-run -a -s "-screen 0 1280x1024x24" "$here/shell_session.sh" "$host" "$work"

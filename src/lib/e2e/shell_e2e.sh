#!/usr/bin/env bash
# End-to-end test of the desktop shell under Xvfb with a window manager and a
# tray host, on a profile of its own.
#   shell_e2e.sh <host>
set -uo pipefail
host=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/run ZELM_WEBVIEW_CONSOLE=stdout
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
timeout 240 xvfb-run -a -s "-screen 0 1280x1024x24" "$here/shell_session.sh" "$host" "$work"

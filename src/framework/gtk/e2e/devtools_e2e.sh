#!/usr/bin/env bash
# The host as a development build starts it, with the web inspector opened
# at start: checks only that the main window comes up with a working page.
# The other end-to-end checks run without the inspector (host_e2e.sh).
#   devtools_e2e.sh <host> <app-identifier>
set -uo pipefail
host=$1 identifier=$2
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export ZELM_WEBVIEW_CONSOLE=stdout
unset XDG_RUNTIME_DIR ZELM_DEVTOOLS
mkdir -p "$HOME" "$XDG_DATA_HOME/$identifier" "$work/bin"
# Links the page follows must not reach a real browser.
printf '#!/bin/sh\nexit 0\n' >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH

if ! xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$here/x_session.sh" "$host" "$work/host.log" "$work/geometry" "" "E2E ipc-global ok main"; then
  echo "FAIL: the main window did not start with the developer tools open"
  cat "$work/host.log"
  exit 1
fi
grep -q "Map State: IsViewable" "$work/geometry" || {
  echo "FAIL: the main window is not shown: $(tr '\n' ' ' <"$work/geometry")"
  exit 1
}
echo "host with developer tools: the main window started"

#!/usr/bin/env bash
# End-to-end test of the host on a real display: runs the host (built with the
# test page packed in) twice under Xvfb and checks what the page reports from
# inside the web engine, the restored window geometry and that local storage
# survives the restart. Keeps a screenshot of the main window.
#   host_e2e.sh <host> <app-identifier> <artifact-dir>
set -uo pipefail
host=$1 identifier=$2 artifacts=$3
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export ZELM_WEBVIEW_CONSOLE=stdout
# The engine's interpreter is unstable while the web inspector is attached,
# which a development build does at start; devtools_e2e.sh covers that start.
export ZELM_DEVTOOLS=off
unset XDG_RUNTIME_DIR
mkdir -p "$HOME" "$XDG_DATA_HOME/$identifier" "$artifacts" "$work/bin"

# The system's opener, recording what it was asked to open.
export ZELM_E2E_OPENED=$work/opened.log
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"$ZELM_E2E_OPENED"\n' >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH
touch "$ZELM_E2E_OPENED"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_line() {  # expect_line <log> <exact line>
  grep -qxF "$2" "$1" || fail "expected \"$2\" in $(basename "$1")"
}

# A saved geometry the first run must restore.
cat >"$XDG_DATA_HOME/$identifier/.window-state.json" <<'JSON'
{
  "main": {
    "width": 640,
    "height": 480,
    "x": 150,
    "y": 100,
    "prev_x": 150,
    "prev_y": 100,
    "maximized": false,
    "visible": true,
    "decorated": true,
    "fullscreen": false
  }
}
JSON

run_host() {  # run_host <name> [screenshot] [the page's line that ends the run]
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$here/x_session.sh" "$host" "$work/$1.log" "$work/$1.geometry" "${2:-}" "${3:-E2E DONE}" || fail "$1: the test page did not finish"
  # The page's console lines, without the engine's source prefix.
  sed -n 's/.*CONSOLE LOG \(E2E .*\)/\1/p' "$work/$1.log" >"$work/$1.results"
  echo "--- $1"
  cat "$work/$1.results"
}

run_host first "$artifacts/main-window.png"
log=$work/first.results
expect_line "$log" "E2E inline-script-ran"
expect_line "$log" "E2E inline-hashed-script ok"
grep -q "^E2E inline-unlisted-script-refused ok" "$log" || fail "an unlisted inline script was not refused"
expect_line "$log" "E2E ipc-global ok main"
expect_line "$log" "E2E allowed-command ok null"
expect_line "$log" "E2E refused-command ok Command plugin:window|set_title not allowed by ACL"
expect_line "$log" "E2E iframe-refused ok invalid IPC message: not from the page of this window"
grep -q "^E2E malformed-message-answered ok" "$log" || fail "a malformed message was not answered"
grep -q "^E2E links-leave-the-window ok" "$log" || fail "a link replaced the app's page"
expect_line "$log" "E2E uncommitted-load-keeps-ipc ok null"
for empty in blank srcdoc; do
  for way in link location assign meta-refresh form window-open-top; do
    grep -q "^E2E $empty-by-$way ok zelm-app:" "$log" || fail "about:$empty by $way replaced the app or broke its IPC"
  done
done
expect_line "$log" "E2E blank-frame-loads ok written"
expect_line "$log" "E2E srcdoc-frame-loads ok inline"
expect_line "$log" "E2E oversized-message-refused ok invalid IPC message: message larger than 4 MiB (refused unread)"
expect_line "$log" "E2E oversized-text-refused ok invalid IPC message: message larger than 4 MiB"
expect_line "$log" "E2E window-open-on-click ok no window in the app"
grep -q "E2E javascript-link-ran" "$work/first.log" && fail "a javascript: link with target _blank ran"
expect_line "$ZELM_E2E_OPENED" "https://example.com/e2e-blank"
expect_line "$ZELM_E2E_OPENED" "https://example.com/e2e-same-window"
expect_line "$ZELM_E2E_OPENED" "https://example.com/e2e-open-clicked"
[ "$(grep -c . "$ZELM_E2E_OPENED")" = 3 ] || fail "the opener was asked for: $(tr '\n' ' ' <"$ZELM_E2E_OPENED")"
grep -q '^E2E host-event ok {"event":"e2e-ping","id":[0-9]*,"payload":{"n":1}}$' "$log" || fail "the host's event did not reach the page"
expect_line "$log" "E2E object-store-image-allowed ok no violation"
grep -q "^E2E foreign-image-refused ok img-src" "$log" || fail "an image from outside the object store was not refused"
expect_line "$log" "E2E local-storage ok previous=null"
grep -q "^E2E geometry ok size=640x480 " "$log" || fail "the saved window size was not restored"
grep -q "Width: 640" "$work/first.geometry" && grep -q "Height: 480" "$work/first.geometry" ||
  fail "the native window is not 640x480: $(tr '\n' ' ' <"$work/first.geometry")"
[ -s "$artifacts/main-window.png" ] || fail "no screenshot of the main window"

# Only what the first run stored is checked here, so the run ends once the
# page has read it.
run_host second "" "E2E local-storage "
expect_line "$work/second.results" "E2E local-storage ok previous=1"

if [ "$failures" -gt 0 ]; then
  echo "--- full output of the first run"
  cat "$work/first.log"
  exit 1
fi
echo "host end-to-end: all checks passed"

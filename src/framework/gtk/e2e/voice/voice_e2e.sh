#!/usr/bin/env bash
# End-to-end test of a voice call inside the host under Xvfb: the host (built
# with the voice test page) calls the platform stand-in with the engine's mock
# microphone; the stand-in must receive 1,920-byte audio frames. Then a frame
# of the app page and a page of another origin ask for the microphone, and
# both must be refused.
#   voice_e2e.sh <host> <source-root>
set -uo pipefail
host=$1 root=$2
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export ZELM_WEBVIEW_CONSOLE=stdout ZELM_WEBVIEW_MOCK_CAPTURE=1
unset XDG_RUNTIME_DIR
mkdir -p "$HOME" "$work/other"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The stand-in picks a free port and names it on its first line.
mkfifo "$work/platform.out"
node "$root/tools/fake-platform/server.js" --port 0 >"$work/platform.out" 2>"$work/platform.log" &
pids+=($!)
exec 3<"$work/platform.out"
read -r word port <&3 || { echo "the platform stand-in did not start"; cat "$work/platform.log"; exit 1; }
[ "$word" = listening ] || { echo "unexpected answer from the stand-in: $word"; exit 1; }
cat <&3 >>"$work/platform.log" &
pids+=($!)

# A page of another origin: plain http on loopback, on a port of its own.
cp "$here/other-origin.html" "$work/other/index.html"
other_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$other_port" --bind 127.0.0.1 --directory "$work/other" >"$work/other.log" 2>&1 &
pids+=($!)

export ZELM_E2E_PLATFORM_PORT=$port ZELM_E2E_OTHER_PORT=$other_port
xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$here/../x_session.sh" "$host" "$work/host.log" "$work/geometry" "" || fail "the test pages did not finish"
sed -n 's/.*CONSOLE LOG \(E2E .*\)/\1/p' "$work/host.log" >"$work/results"
echo "--- results"
cat "$work/results"

grep -qxF "E2E call listening" "$work/results" || fail "the call did not reach Listening…"
frames=$(curl -s "http://127.0.0.1:$port/__voice/received" | node -e '
  let text = ""; process.stdin.on("data", (d) => (text += d)).on("end", () => {
    const frames = JSON.parse(text).data.filter((r) => r.binary);
    const sizes = new Set(frames.map((f) => f.bytes));
    console.log(frames.length + " " + [...sizes].join(","));
  });')
echo "--- frames received by the stand-in: $frames"
read -r count sizes <<<"$frames"
[ "${count:-0}" -ge 25 ] || fail "the stand-in received ${count:-no} audio frames"
[ "${sizes:-}" = 1920 ] || fail "audio frames of other sizes than 1920 bytes: ${sizes:-none}"
grep -qxF "E2E frame-microphone NotAllowedError" "$work/results" || fail "a frame of the app page got the microphone"
grep -qxF "E2E other-origin NotAllowedError" "$work/results" || fail "a page of another origin got the microphone"

if [ "$failures" -gt 0 ]; then
  echo "--- host output"
  cat "$work/host.log"
  exit 1
fi
echo "voice in the host: all checks passed"

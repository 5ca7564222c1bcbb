#!/usr/bin/env bash
# Calls answered long after their messages: the host, built with the late
# answer page packed in, runs under memcheck with every proxy variable on a
# local server that accepts connections and never answers. The page's
# requests hang there until the page cancels them after a silence longer
# than the engine keeps its JavaScript context, so each answer meets a
# context the engine no longer reads replies in. The host must answer every
# call and the engine must never touch memory it has freed.
#   late_answer_e2e.sh <host>
set -uo pipefail
host=$1
here=$(cd "$(dirname "$0")" && pwd)
command -v valgrind >/dev/null || { echo "SKIP: valgrind is not installed"; exit 77; }
. "$here/../../../lib/e2e/profile.sh"
export ZELM_DEVTOOLS=off
# The engine's allocator hands its memory to malloc, where memcheck sees it;
# the interpreter alone runs in the host's process, which memcheck cannot
# follow into generated code.
export Malloc=1 JSC_useJIT=0

mkfifo "$work/proxy.port"
python3 -c '
import socket, sys
server = socket.create_server(("127.0.0.1", 0))
print(server.getsockname()[1], flush=True)
held = []
while True:
    held.append(server.accept()[0])
' >"$work/proxy.port" &
proxy=$!
trap 'kill "$proxy" 2>/dev/null; rm -rf "$work"' EXIT
read -r port <"$work/proxy.port" || { echo "the proxy did not start"; exit 1; }
for name in http_proxy https_proxy all_proxy; do
  export "$name=http://127.0.0.1:$port" "${name^^}=http://127.0.0.1:$port"
done
export no_proxy= NO_PROXY=

log=$work/host.log
# Inside the X server and the session bus: the host under memcheck until the
# page has finished; an ended host ends the wait at once.
cat >"$work/session.sh" <<'SESSION'
valgrind --trace-children=no --leak-check=no --error-limit=no --num-callers=40 --log-file="$work/memcheck.log" "$host" >"$log" 2>&1 &
pid=$!
until grep -q "CONSOLE LOG LATE DONE" "$log" 2>/dev/null; do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit 0
SESSION
export work host log
xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- bash "$work/session.sh"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
sed -n 's/.*CONSOLE LOG \(LATE .*\)/\1/p' "$log"
grep -q "CONSOLE LOG LATE DONE" "$log" || fail "the page did not finish"
for round in 1 2; do
  grep -qx ".*CONSOLE LOG LATE $round Request cancelled" "$log" || fail "round $round: not every call was answered as cancelled"
done
# Memcheck's reports are blocks between its blank lines; one of the engine's
# libraries in the stack of an invalid access means the engine misused memory.
if awk '/^==[0-9]+== *$/ { if (block ~ /Invalid (read|write)/ && block ~ /javascriptcore|webkit2gtk/) { print block; found = 1 }
                           block = ""; next }
        /^==[0-9]+==/ { block = block "\n" $0 }
        END { exit !found }' "$work/memcheck.log"; then
  fail "the engine used memory it had freed"
fi
if [ "$failures" != 0 ]; then
  echo "--- host log"; tail -40 "$log"
  exit 1
fi
echo "late answers: ok"

#!/usr/bin/env bash
# The demo's second-run test fails as soon as the demo it started has ended
# without starting the host, with the demo's last lines, instead of waiting
# out its limit: here the demo finds its platform port taken.
#   demo_ends_early.sh <build-dir>
set -uo pipefail
. "$(dirname "$0")/test_work.sh"

python3 -c '
import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen()
print(s.getsockname()[1], flush=True)
time.sleep(3600)' >"$work/port" &
holder=$!
until [ -s "$work/port" ]; do
  kill -0 "$holder" 2>/dev/null || { echo "FAIL: could not hold a port"; exit 1; }
  sleep 0.1
done

status=0
DEMO_PLATFORM_PORT=$(cat "$work/port") bash "$root/scripts/tests/demo_second_run.sh" "$1" "$work/demo" >"$work/out" 2>&1 || status=$?
if [ "$status" = 0 ] || ! grep -q "FAIL: the demo ended before it started the host" "$work/out" ||
  ! grep -q "port $(cat "$work/port") is taken" "$work/out"; then
  echo "FAIL: the test of a demo that ended early did not fail with the demo's last lines (exit $status):"
  cat "$work/out"
  exit 1
fi
echo "PASS: a demo that ended early failed its test at once"

#!/usr/bin/env bash
# Set-up's apt-get waits while another package manager holds the lock, says
# what it waits for, and goes on once the lock is free; it gives up with apt's
# message when the wait is over, and fails at once on any other error. apt
# here is a stand-in on PATH that answers as apt 2.6 does while a file lock
# the test holds is taken.
set -uo pipefail
. "$(dirname "$0")/test_work.sh"
failures=0
fail() { echo "FAIL: $*"; [ -f "$work/out" ] && sed 's/^/  | /' "$work/out"; failures=$((failures + 1)); }

mkdir "$work/bin"
export APT_STAND_IN_LOCK=$work/lock APT_STAND_IN_CALLS=$work/calls APT_STAND_IN_STATUS=0
cat >"$work/bin/apt-get" <<'SH'
#!/usr/bin/env bash
if ! flock -n "$APT_STAND_IN_LOCK" true; then
  echo "E: Could not get lock $APT_STAND_IN_LOCK. It is held by process 2900 (apt-get)" >&2
  echo "E: Unable to lock directory ${APT_STAND_IN_LOCK%/*}/" >&2
  exit 100
fi
echo "$*" >>"$APT_STAND_IN_CALLS"
[ "$APT_STAND_IN_STATUS" = 0 ] || echo "E: Unable to locate package nosuch" >&2
exit "$APT_STAND_IN_STATUS"
SH
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/apt-get" "$work/bin/sudo"
export PATH=$work/bin:$PATH
touch "$APT_STAND_IN_LOCK"

# Runs the set-up's apt-get in the background, without the test's lock.
start() {
  : >"$work/calls"
  "$root/scripts/apt-get-waiting.sh" "$@" >"$work/out" 2>&1 9>&- &
  run_pid=$!
}
# Its exit status, once it has ended.
finished() {
  local status=0
  wait "$run_pid" || status=$?
  return "$status"
}
# Whether the running apt-get has said $1; fails at once when it has ended
# without saying it.
until_said() {
  until grep -q "$1" "$work/out"; do
    kill -0 "$run_pid" 2>/dev/null || { grep -q "$1" "$work/out"; return; }
    sleep 0.1
  done
}
calls() { grep -c . "$work/calls"; }

# A free lock: one run, nothing said about waiting.
start install -y zip
finished || fail "apt-get with the lock free failed"
[ "$(calls)" = 1 ] || fail "apt-get with the lock free ran $(calls) times"
grep -q "waiting" "$work/out" && fail "apt-get with the lock free said it waited"

# A held lock: waits, names the holder, and goes on once it is let go.
exec 9>"$APT_STAND_IN_LOCK"
flock 9
start update -qq
until_said "waiting up to 300 s for the package lock: Could not get lock $APT_STAND_IN_LOCK. It is held by process 2900 (apt-get)" ||
  fail "a held lock was not waited for with its holder named"
[ "$(calls)" = 0 ] || fail "apt-get ran while the lock was held"
exec 9>&-
finished || fail "apt-get did not go on once the lock was free"
[ "$(sed -n 1p "$work/calls")" = "update -qq" ] || fail "apt-get did not run as asked once the lock was free: $(cat "$work/calls")"
[ "$(grep -c "waiting" "$work/out")" = 1 ] || fail "the wait for one holder was said more than once"
grep -q "^E:" "$work/out" && fail "the lock's messages were shown though the lock was got"

# A lock held past the wait: apt's message and the lock's word, apt's status.
exec 9>"$APT_STAND_IN_LOCK"
flock 9
ZELM_APT_LOCK_WAIT=0 start update -qq
status=0
finished || status=$?
exec 9>&-
[ "$status" = 100 ] || fail "a lock held past the wait ended with $status, not apt's 100"
grep -q "^E: Could not get lock $APT_STAND_IN_LOCK" "$work/out" && grep -q "gave up .* package lock" "$work/out" ||
  fail "a lock held past the wait did not end with apt's message and the lock's word"

# Any other error fails at once with apt's message.
APT_STAND_IN_STATUS=100 start install -y nosuch
status=0
finished || status=$?
[ "$status" = 100 ] && [ "$(calls)" = 1 ] && grep -q "Unable to locate package nosuch" "$work/out" ||
  fail "another error was not reported at once (status $status, $(calls) runs)"

((failures == 0)) || exit 1
echo "PASS: apt-get waits for a held package lock and goes on once it is free"

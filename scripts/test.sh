#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: the host's ctest suite
# (unit, fuzz smoke and Xvfb end-to-end tests), the web UI's type check, unit
# and browser tests, and the platform stand-in's own tests. Each test starts
# the services it needs on loopback.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# Every stage's time is listed at the end, so a slow one shows in each log.
timings=()
timed() {
  local name=$1 start=$SECONDS status=0; shift
  "$@" || status=$?
  timings+=("$(printf '%7s  %s' "$(date -u -d "@$((SECONDS - start))" +%H:%M:%S)" "$name")")
  return "$status"
}
print_timings() {
  echo "=== stage times"
  printf '%s\n' "${timings[@]}"
}

if ! timed "set-up and build" "$root/scripts/setup.sh"; then
  print_timings
  exit 1
fi

failed=()
stage() {
  local name=$1; shift
  echo "=== $name"
  if ! timed "$name" "$@"; then failed+=("$name"); fi
}

# A stage that runs beside the next one: its report and time follow that
# stage's. Its time is its own, not the pair's.
beside_name="" beside_pid="" beside_log=""
start_beside() {
  beside_name=$1 beside_log=$(mktemp)
  shift
  ( start=$SECONDS; status=0; "$@" || status=$?; echo $((SECONDS - start)) >"$beside_log.time"; exit "$status" ) >"$beside_log" 2>&1 &
  beside_pid=$!
}
finish_beside() {
  [ -n "$beside_pid" ] || return 0
  local status=0
  wait "$beside_pid" || status=$?
  echo "=== $beside_name"
  cat "$beside_log"
  timings+=("$(printf '%7s  %s' "$(date -u -d "@$(cat "$beside_log.time" 2>/dev/null || echo 0)" +%H:%M:%S)" "$beside_name (beside the host tests)")")
  rm -f "$beside_log" "$beside_log.time"
  ((status == 0)) || failed+=("$beside_name")
  beside_pid=""
}

# Two host tests a core: most of them wait on a window, a display server or a
# child process much of the time, and the two longest (the demo's second run
# and the fuzzers) leave cores idle while they sign in or fuzz on one thread.
jobs=$(($(nproc) * 2))
# The type check keeps one core busy; the host tests leave cores idle while
# their windows start and wait, so the two share the time.
[ -f web/package.json ] && start_beside "web type check" npm --prefix web run --silent typecheck
stage "host tests" ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs" --timeout 600
finish_beside
if [ -f web/package.json ]; then
  stage "web unit tests" npm --prefix web run --silent test
  # The release build the bundle checks read is the one the host's build has
  # just packed, when that was made from the shared settings alone: the same
  # files a build of its own would make.
  release=()
  if [ -f build/web-dist.stamp ] && grep -qx 'ZELM_SETTINGS:FILEPATH=' build/CMakeCache.txt; then
    release=(env ZELM_RELEASE_DIST="$root/build/web-dist")
  fi
  [ -f web/vitest.e2e.config.ts ] && stage "web browser tests" "${release[@]}" npm --prefix web run --silent test:e2e:all
fi
if [ -f tools/fake-platform/package.json ]; then
  stage "platform stand-in tests" npm --prefix tools/fake-platform run --silent test
fi

print_timings
if ((${#failed[@]})); then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all test stages passed"

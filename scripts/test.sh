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

# Stages that run beside the next one: their reports and times follow that
# stage's, each time its own, not the group's.
beside=()
start_beside() {
  local name=$1 log
  log=$(mktemp)
  shift
  ( start=$SECONDS; status=0; "$@" || status=$?; echo $((SECONDS - start)) >"$log.time"; exit "$status" ) >"$log" 2>&1 &
  beside+=("$!:$log:$name")
}
finish_beside() {
  local entry pid log name status
  for entry in "${beside[@]}"; do
    IFS=: read -r pid log name <<<"$entry"
    status=0
    wait "$pid" || status=$?
    echo "=== $name"
    cat "$log"
    timings+=("$(printf '%7s  %s' "$(date -u -d "@$(cat "$log.time" 2>/dev/null || echo 0)" +%H:%M:%S)" "$name (beside the host tests)")")
    rm -f "$log" "$log.time"
    ((status == 0)) || failed+=("$name")
  done
  beside=()
}

# Two host tests a core: most of them wait on a window, a display server or a
# child process much of the time, and the two longest (the demo's second run
# and the fuzzers) leave cores idle while they sign in or fuzz on one thread.
jobs=$(($(nproc) * 2))
# The web UI's type check, its unit tests and the browser tests' build keep
# the cores busy while the host tests wait on their windows.
test_build=""
if [ -f web/package.json ]; then
  start_beside "web type check" npm --prefix web run --silent typecheck
  start_beside "web unit tests" npm --prefix web run --silent test
  if [ -f web/e2e/testBuild.mjs ]; then
    test_build=$(mktemp -d)
    start_beside "browser test build" node web/e2e/testBuild.mjs "$test_build"
  fi
fi
stage "host tests" ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs" --timeout 600
finish_beside
if [ -f web/vitest.e2e.config.ts ]; then
  # The release build the bundle checks read is the one the host's build has
  # just packed, when that was made from the shared settings alone: the same
  # files a build of its own would make.
  browser_env=()
  if [ -f build/web-dist.stamp ] && grep -qx 'ZELM_SETTINGS:FILEPATH=' build/CMakeCache.txt; then
    browser_env+=(ZELM_RELEASE_DIST="$root/build/web-dist")
  fi
  [ -n "$test_build" ] && browser_env+=(ZELM_E2E_SHARED_BUILD="$test_build")
  stage "web browser tests" env "${browser_env[@]}" npm --prefix web run --silent test:e2e:all
fi
[ -n "$test_build" ] && rm -rf "$test_build"
if [ -f tools/fake-platform/package.json ]; then
  stage "platform stand-in tests" npm --prefix tools/fake-platform run --silent test
fi

print_timings
if ((${#failed[@]})); then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all test stages passed"

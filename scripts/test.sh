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

jobs=$(nproc)
stage "host tests" ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs" --timeout 600
if [ -f web/package.json ]; then
  stage "web type check" npm --prefix web run --silent typecheck
  stage "web unit tests" npm --prefix web run --silent test
  [ -f web/vitest.e2e.config.ts ] && stage "web browser tests" npm --prefix web run --silent test:e2e:all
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

#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: the host's ctest suite
# (unit, fuzz smoke and Xvfb end-to-end tests), the web UI's type check, unit
# and browser tests, and the platform stand-in's own tests. Each test starts
# the services it needs on loopback.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh" || exit 1

failed=()
stage() {
  local name=$1; shift
  echo "=== $name"
  if ! "$@"; then failed+=("$name"); fi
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

if ((${#failed[@]})); then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all test stages passed"

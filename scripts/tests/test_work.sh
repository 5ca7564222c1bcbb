# Sourced by the script tests: the checkout's root in $root and a fresh
# folder $work, removed at exit after the test's background jobs still
# running have been ended.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
end_test() {
  local pid
  for pid in $(jobs -p); do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap end_test EXIT

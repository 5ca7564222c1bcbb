# Shared by the end-to-end session scripts; sourced after `log` is set.
failures=0
# A later launch starts GTK and the web engine before it hands over to the
# running host; on a loaded two-core machine that alone can take half a minute.
launch_timeout=120
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# wait_for <tenths> <command...>: true once the command succeeds. Once the
# host ($pid, when set) has ended, the command is tried once more and the test
# ends there with the host's output.
wait_for() {
  local tries=$1 status
  shift
  for _ in $(seq 1 "$tries"); do
    "$@" && return 0
    if [ -n "${pid:-}" ] && ! kill -0 "$pid" 2>/dev/null; then
      "$@" && return 0
      status=0
      wait "$pid" || status=$?
      fail "the host ended (exit $status) while the test waited for: $*"
      finish
    fi
    sleep 0.1
  done
  return 1
}
lines() { grep -c "CONSOLE LOG SHELL $1" "$log" 2>/dev/null; }
more_lines() { [ "$(lines "$1")" -gt "$2" ]; }  # more_lines <what> <than>
visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
hidden() { ! visible "$1"; }
# Searches can fail while windows come and go, so callers try them again.
find_main() { main=$(xdotool search --onlyvisible --name "^Zelm \(dev\)$" 2>/dev/null | head -1); [ -n "$main" ]; }
close_main() { wait_for 50 find_main && xdotool windowactivate --sync "$main" key --clearmodifiers alt+F4; }
# Ends with the host's last output when something failed.
finish() {
  if [ "$failures" -gt 0 ]; then
    echo "--- host output"
    grep -v "^$" "$log" | tail -60
    exit 1
  fi
  echo "$1: all checks passed"
}

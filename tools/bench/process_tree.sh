# Sourced by the benchmarks that measure a program together with the web
# engine's processes, which are its descendants.

# Prints the ids of every descendant of a process, one a line.
descendants() {
  local child
  for child in $(pgrep -P "$1" || true); do
    echo "$child"
    descendants "$child"
  done
}

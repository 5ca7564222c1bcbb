#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
#
#   tools/fuzz/run.sh [seconds per fuzzer, default 60]
#
# Build folder: $ZELM_FUZZ_BUILD_DIR, else build-fuzz at the top of the tree.
# Inputs found are kept in <build>/corpus/<fuzzer>; a crash leaves its input
# in <build>/crashes and fails the script.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
build=${ZELM_FUZZ_BUILD_DIR:-$root/build-fuzz}

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root/tools/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target zelm_fuzzers >/dev/null

mkdir -p "$build/crashes"
shopt -s nullglob
paths=("$build"/fuzzers/*.path)
if ((${#paths[@]} == 0)); then
  echo "fuzz: no fuzzers were built" >&2
  exit 1
fi
for path_file in "${paths[@]}"; do
  name=$(basename "$path_file" .path)
  fuzzer=$(cat "$path_file")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$root/tools/fuzz/seeds/$name" ] && seeds=("$root/tools/fuzz/seeds/$name")
  echo "fuzz: $name for ${seconds}s"
  "$fuzzer" -max_total_time="$seconds" -max_len=8192 -print_final_stats=0 \
    -artifact_prefix="$build/crashes/$name-" "$corpus" "${seeds[@]}" 2>"$build/$name.log" || {
    tail -n 40 "$build/$name.log" >&2
    echo "fuzz: $name failed; inputs in $build/crashes" >&2
    exit 1
  }
  grep -E "^Done [0-9]+ runs" "$build/$name.log" || true
done

#!/usr/bin/env bash
# Each command's --help prints its own whole help, ending with a full
# sentence, and does nothing else: nothing installed, built or started, no
# demo folder made. The tools they would reach for are stand-ins on PATH that
# note each call.
set -uo pipefail
. "$(dirname "$0")/test_work.sh"
failures=0
fail() { echo "FAIL: $*"; sed 's/^/  | /' "$work/out"; failures=$((failures + 1)); }

mkdir "$work/bin"
for tool in dpkg-query apt-get sudo npm node cmake ninja; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$tool" "$work/calls" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done
export PATH=$work/bin:$PATH DEMO_DIR=$work/demo

# command line | a phrase of its own help | a phrase of the other command's help
cases=(
  "demo.sh --help|DEMO_PLATFORM_PORT (4180)|ZELM_PLATFORM=hosted"
  "demo.sh -h|DEMO_PLATFORM_PORT (4180)|ZELM_PLATFORM=hosted"
  "demo.sh --host --help|bash scripts/demo.sh --host|ZELM_PLATFORM=hosted"
  "run.sh --help|ZELM_PLATFORM=hosted|DEMO_PLATFORM_PORT"
  "run.sh -h|bash scripts/run.sh --hosted|DEMO_PLATFORM_PORT"
  "run.sh --hosted --help|ZELM_PLATFORM=hosted|DEMO_PLATFORM_PORT"
)
for row in "${cases[@]}"; do
  IFS='|' read -r line own other <<<"$row"
  read -ra words <<<"$line"
  : >"$work/calls"
  rm -rf "$DEMO_DIR"
  status=0
  bash "$root/scripts/${words[0]}" "${words[@]:1}" >"$work/out" 2>&1 || status=$?
  [ "$status" = 0 ] || fail "$line ended with $status"
  grep -qF -- "$own" "$work/out" || fail "$line does not say \"$own\""
  grep -qF -- "$other" "$work/out" && fail "$line prints the other command's help"
  last=$(grep . "$work/out" | tail -n 1)
  [[ $last == *. ]] || fail "$line stops mid-sentence: \"$last\""
  grep -qE '^(set |root=)' "$work/out" && fail "$line prints the script's code"
  [ -s "$work/calls" ] && fail "$line ran $(tr '\n' ';' <"$work/calls")"
  [ -e "$DEMO_DIR" ] && fail "$line made the demo folder"
done

[ "$failures" = 0 ] || exit 1
echo "PASS: each command's help is its own, whole, and starts nothing"

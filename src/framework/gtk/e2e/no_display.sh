#!/usr/bin/env bash
# Without a display the host must end with a message, not hang.
#   no_display.sh <host>
set -uo pipefail
out=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 "$1" 2>&1)
code=$?
if [ "$code" -eq 124 ]; then echo "FAIL: the host hung without a display"; exit 1; fi
if [ "$code" -eq 0 ]; then echo "FAIL: the host reported success without a display"; exit 1; fi
echo "$out" | grep -q "cannot open display" || { echo "FAIL: no clear message: $out"; exit 1; }
echo "ended with code $code: $(echo "$out" | grep "cannot open display" | head -1)"

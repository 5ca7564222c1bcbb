#!/usr/bin/env bash
# The product binary carries none of the switches that tests drive the host
# through, and no headless backend; a test host, built from the same
# libraries, does carry the switches (so the search below can see them).
#   product_binary_test.sh <product> <test-host>
set -uo pipefail
product=$1 test_host=$2
switches=(ZELM_SHELL_CONTROL ZELM_WEBVIEW_MOCK_CAPTURE ZELM_WEBVIEW_CONSOLE)
for binary in "$product" "$test_host"; do
  [ -s "$binary" ] || { echo "FAIL: no binary at $binary"; exit 1; }
done
# The switch names a binary holds, in one pass over it.
held() { grep -aoF "${switches[@]/#/-e}" "$1" | sort -u; }
in_product=$(held "$product")
in_test_host=$(held "$test_host")
failed=0
for switch in "${switches[@]}"; do
  if grep -qxF "$switch" <<<"$in_product"; then echo "FAIL: the product binary reads $switch"; failed=1; fi
  if ! grep -qxF "$switch" <<<"$in_test_host"; then echo "FAIL: the test host does not read $switch"; failed=1; fi
done
# A symbol table that cannot be read (a stripped binary, no nm) proves nothing;
# one that lacks the program's own start is not the program's.
symbols=$(mktemp)
trap 'rm -f "$symbols"' EXIT
if ! nm -C "$product" >"$symbols"; then
  echo "FAIL: nm could not read the product binary's symbols"; failed=1
elif ! grep -q "zelm::host::run" "$symbols"; then
  echo "FAIL: the product binary's symbols lack zelm::host::run"; failed=1
elif grep -q "HeadlessBackend" "$symbols"; then
  echo "FAIL: the product binary links the headless backend"; failed=1
fi
exit "$failed"

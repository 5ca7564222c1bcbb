#!/usr/bin/env bash
# The product binary carries none of the switches that tests drive the host
# through, and no headless backend; a test host, built from the same
# libraries, does carry the switches (so the search below can see them).
#   product_binary_test.sh <product> <test-host>
set -uo pipefail
product=$1 test_host=$2
switches=(ZELM_SHELL_CONTROL ZELM_WEBVIEW_MOCK_CAPTURE ZELM_WEBVIEW_CONSOLE)
failed=0
for switch in "${switches[@]}"; do
  if grep -qaF "$switch" "$product"; then echo "FAIL: the product binary reads $switch"; failed=1; fi
  if ! grep -qaF "$switch" "$test_host"; then echo "FAIL: the test host does not read $switch"; failed=1; fi
done
if nm -C "$product" | grep -q "HeadlessBackend"; then echo "FAIL: the product binary links the headless backend"; failed=1; fi
exit "$failed"

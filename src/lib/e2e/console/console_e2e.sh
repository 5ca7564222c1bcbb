#!/usr/bin/env bash
# End-to-end test of an agent's console window in the host: the host (built
# with the console test page) opens the console page, which the test serves
# over TLS on loopback with a certificate of its own, presses "Open Console"
# a second time with the main window in front, and checks that one console
# window stays, in front, and that its page reaches no host command.
#   console_e2e.sh <host>
set -uo pipefail
host=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../profile.sh"

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1" \
  -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1 || { echo "could not make a certificate"; exit 1; }

mkfifo "$work/console.port"
python3 "$here/serve_https.py" "$here/console-page.html" "$work/cert.pem" "$work/key.pem" \
  >"$work/console.port" 2>"$work/console.log" &
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
read -r port <"$work/console.port" || { echo "the console page server did not start"; cat "$work/console.log"; exit 1; }

# The inspector would cover the button.
export ZELM_E2E_CONSOLE_PORT=$port ZELM_E2E_CONSOLE_CERT=$work/cert.pem ZELM_DEVTOOLS=off
timeout 540 xvfb-run -a -s "-screen 0 1280x1024x24" "$here/console_session.sh" "$host" "$work"

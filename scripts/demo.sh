#!/usr/bin/env bash
# Demo mode: the platform stand-in on loopback and the web UI built against
# it, with the in-memory auth service in place of the hosted one, so the
# program can be tried without the platform. A development tool only: the
# product build never contains either stand-in.
#
#   bash scripts/demo.sh            # in the browser (prints the address)
#   bash scripts/demo.sh --host     # in the desktop host (other arguments go to it)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

mode=browser
ui_port=${DEMO_UI_PORT:-4173}
program_args=()
for arg in "$@"; do
  case $arg in
    --host) mode=host ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) program_args+=("$arg") ;;
  esac
done
if [ "$mode" = browser ] && ((${#program_args[@]})); then
  echo "demo: unknown option ${program_args[0]}" >&2
  exit 2
fi

for dir in web tools/fake-platform; do
  if [ ! -d "$dir/node_modules" ]; then
    echo "demo: installing the packages of $dir"
    npm ci --prefix "$dir" --no-audit --no-fund --loglevel=error
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zelm-demo.XXXXXX")
platform_pid=""
app_pid=""
cleanup() {
  for pid in $app_pid $platform_pid; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The stand-in picks a free port and names it on its first line.
mkfifo "$work/platform.out"
node tools/fake-platform/server.js --port "${DEMO_PLATFORM_PORT:-0}" >"$work/platform.out" 2>"$work/platform.log" &
platform_pid=$!
exec 3<"$work/platform.out"
read -r word port <&3 || { echo "demo: the platform stand-in did not start:" >&2; cat "$work/platform.log" >&2; exit 1; }
[ "$word" = listening ] || { echo "demo: unexpected answer from the stand-in: $word $port" >&2; exit 1; }
# Keep draining its output so it never blocks on a full pipe.
cat <&3 >>"$work/platform.log" &

origin="http://127.0.0.1:$port"
# Endpoints of the stand-in; the host's content security policy and HTTP
# scope admit its plain http and ws origins through the two lists.
cat >"$work/settings.json" <<JSON
{
  "apiUrl": "$origin",
  "chatServiceUrl": "ws://127.0.0.1:$port",
  "voiceServiceUrl": "$origin",
  "dashboardUrl": "$origin/dashboard",
  "consoleDomain": "127.0.0.1:$port",
  "sentryDsn": "",
  "analyticsKey": "",
  "analyticsHost": "$origin/analytics",
  "extraConnectSources": ["$origin", "ws://127.0.0.1:$port"],
  "extraHttpScope": ["$origin/**"]
}
JSON

echo "demo: building the web UI against the platform stand-in at $origin"
ZELM_TEST_BUILD=1 ZELM_BUILD_SETTINGS_OVERLAY="$work/settings.json" ZELM_WEB_OUT_DIR="$work/dist" \
  npm --prefix web run --silent build -- --logLevel warn

cat <<TEXT

  Sign in with  ada@example.test  or  grace@example.test  (password: password).
  Ada belongs to the organisations Acme and Initech; Grace to Acme.
  Everything runs on this machine and is forgotten when the demo stops (Ctrl+C).

TEXT

if [ "$mode" = host ]; then
  if [ ! -f src/CMakeLists.txt ]; then
    echo "demo: this checkout has no desktop host to run; try the browser demo" >&2
    exit 1
  fi
  cmake -S . -B build-demo -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZELM_SETTINGS="$work/settings.json" -DZELM_WEB_UI="$work/dist" >/dev/null
  # Only the program itself: the test targets are no use here.
  cmake --build build-demo --parallel "$(nproc)" --target zelm-desktop
  "$root/scripts/install-desktop-entry.sh" "$root/build-demo/zelm-desktop"
  build-demo/zelm-desktop "${program_args[@]}" &
else
  # Serves client-side routes with the page, as the host does.
  node web/node_modules/vite/bin/vite.js preview web --outDir "$work/dist" --host 127.0.0.1 --port "$ui_port" &
fi
# Waiting in the background lets a signal stop the demo at once.
app_pid=$!
wait "$app_pid"

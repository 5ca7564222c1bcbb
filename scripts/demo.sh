#!/usr/bin/env bash
# Demo mode: the platform stand-in on loopback and the web UI built against
# it, with the in-memory auth service in place of the hosted one, so the
# program can be tried without the platform. A development tool only: the
# product build never contains either stand-in.
#
#   bash scripts/demo.sh            # in the browser (prints the address)
#   bash scripts/demo.sh --host     # in the desktop host (other arguments go to it)
#
# DEMO_UI_PORT (4173) and DEMO_PLATFORM_PORT (4180) choose the ports; DEMO_DIR
# (build-demo in the checkout) holds the settings and the web build, and the
# host is built as zelm-desktop-demo in the build folder ZELM_BUILD_DIR (build
# in the checkout); each is rebuilt only when something it is made from
# changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

mode=browser
ui_port=${DEMO_UI_PORT:-4173}
platform_port=${DEMO_PLATFORM_PORT:-4180}
program_args=()
for arg in "$@"; do
  case $arg in
    --host) mode=host ;;
    # The help is the comment at the top, whole, however long it grows.
    -h|--help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) program_args+=("$arg") ;;
  esac
done
demo_dir=$(mkdir -p "${DEMO_DIR:-build-demo}" && cd "${DEMO_DIR:-build-demo}" && pwd)
if [ "$mode" = browser ] && ((${#program_args[@]})); then
  echo "demo: unknown option ${program_args[0]}" >&2
  exit 2
fi
if [ "$mode" = host ] && [ ! -f src/CMakeLists.txt ]; then
  echo "demo: this checkout has no desktop host to run; try the browser demo" >&2
  exit 1
fi

for dir in web tools/fake-platform; do
  if [ ! -d "$dir/node_modules" ]; then
    echo "demo: installing the packages of $dir"
    npm ci --prefix "$dir" --no-audit --no-fund --loglevel=error
  fi
done

run=$(mktemp -d "${TMPDIR:-/tmp}/zelm-demo.XXXXXX")
platform_pid=""
app_pid=""
cleanup() {
  for pid in $app_pid $platform_pid; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$run"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkfifo "$run/platform.out"
node tools/fake-platform/server.js --port "$platform_port" >"$run/platform.out" 2>"$run/platform.log" &
platform_pid=$!
exec 3<"$run/platform.out"
if ! read -r word port <&3; then
  wait "$platform_pid" 2>/dev/null || true
  if grep -q EADDRINUSE "$run/platform.log"; then
    echo "demo: port $platform_port is taken (another demo?); choose another with DEMO_PLATFORM_PORT=<port>" >&2
  else
    echo "demo: the platform stand-in did not start:" >&2
    cat "$run/platform.log" >&2
  fi
  exit 1
fi
[ "$word" = listening ] || { echo "demo: unexpected answer from the stand-in: $word $port" >&2; exit 1; }
# Keep draining its output so it never blocks on a full pipe.
cat <&3 >>"$run/platform.log" &

# Replaces a file only when its content changes, so that what is built from it
# is not rebuilt.
write_if_changed() {
  local file=$1
  cat >"$file.new"
  if cmp -s "$file.new" "$file"; then rm -f "$file.new"; else mv -f "$file.new" "$file"; fi
}

origin="http://127.0.0.1:$port"
settings=$demo_dir/settings.json
# Endpoints of the stand-in; the host's content security policy and HTTP
# scope admit its plain http and ws origins through the extra lists, and the
# opener hands its pages (OAuth connect, downloads, the billing portal) to the
# system browser, whose "http://*" takes only the default port. The
# identifier gives the demo host a data folder of its own.
write_if_changed "$settings" <<JSON
{
  "appIdentifier": "ai.zelm.desktop.demo",
  "apiUrl": "$origin",
  "chatServiceUrl": "ws://127.0.0.1:$port",
  "voiceServiceUrl": "$origin",
  "dashboardUrl": "$origin/dashboard",
  "consoleDomain": "127.0.0.1:$port",
  "sentryDsn": "",
  "analyticsKey": "",
  "analyticsHost": "$origin/analytics",
  "extraConnectSources": ["$origin", "ws://127.0.0.1:$port"],
  "extraHttpScope": ["$origin/**"],
  "extraOpenerScope": ["$origin/**"]
}
JSON

# The web build is redone when a file of web/ (other than the installed
# packages and outputs), the base settings or the demo's settings is newer
# than the last build; a removed file shows as a newer folder.
dist=$demo_dir/web-dist
stamp=$demo_dir/web-dist.stamp
web_changed() {
  [ -f "$stamp" ] && [ -d "$dist" ] || return 0
  [ -n "$(find web \( -path web/node_modules -o -path web/dist \) -prune -o -newer "$stamp" -print -quit)" ] && return 0
  [ -n "$(find config/build-settings.json "$settings" web/node_modules/.package-lock.json -newer "$stamp" 2>/dev/null)" ]
}
if web_changed; then
  echo "demo: building the web UI against the platform stand-in at $origin"
  # Stamped with the time the build started: a file saved during the build
  # is newer than the stamp and rebuilds next time.
  rm -f "$stamp"
  touch "$stamp.next"
  ZELM_TEST_BUILD=1 ZELM_BUILD_SETTINGS_OVERLAY="$settings" ZELM_WEB_OUT_DIR="$dist" \
    npm --prefix web run --silent build -- --logLevel warn
  mv -f "$stamp.next" "$stamp"
fi

if [ "$mode" = host ]; then
  # The demo host is built beside the product program in its build folder,
  # from the same compiled libraries: only what reads the settings is
  # compiled again.
  build=$(mkdir -p "${ZELM_BUILD_DIR:-build}" && cd "${ZELM_BUILD_DIR:-build}" && pwd)
  if ! grep -qxF "ZELM_DEMO_DIR:PATH=$demo_dir" "$build/CMakeCache.txt" 2>/dev/null; then
    type=()
    [ -f "$build/CMakeCache.txt" ] || type=(-DCMAKE_BUILD_TYPE="${ZELM_BUILD_TYPE:-Debug}")
    cmake -S . -B "$build" -G Ninja "${type[@]}" -DZELM_DEMO_DIR="$demo_dir" >/dev/null
  fi
  cmake --build "$build" --parallel "$(nproc)" --target zelm-desktop-demo
  # What the last run's page stored (its sign-in, consent choice and query
  # cache) belongs to a stand-in that has forgotten it.
  for base in "${XDG_DATA_HOME:-$HOME/.local/share}" "${XDG_CONFIG_HOME:-$HOME/.config}" "${XDG_CACHE_HOME:-$HOME/.cache}"; do
    rm -rf "$base/ai.zelm.desktop.demo"
  done
fi

cat <<TEXT

  Sign in with  ada@example.test  or  grace@example.test  (password: password).
  Ada belongs to the organisations Acme and Initech; Grace to Acme.
TEXT
if [ "$mode" = host ]; then
  echo "  Everything runs on this machine and is forgotten when the demo stops (Ctrl+C)."
else
  echo "  The stand-in runs on this machine and forgets everything when the demo stops (Ctrl+C);"
  echo "  the browser keeps its sign-in to it until you sign out."
fi
echo

if [ "$mode" = host ]; then
  "$build/zelm-desktop-demo" "${program_args[@]}" &
else
  # Serves client-side routes with the page, as the host does.
  node web/node_modules/vite/bin/vite.js preview web --outDir "$dist" --host 127.0.0.1 --port "$ui_port" --strictPort &
fi
# Waiting in the background lets a signal stop the demo at once.
app_pid=$!
wait "$app_pid"

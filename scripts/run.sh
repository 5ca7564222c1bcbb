#!/usr/bin/env bash
# Sets everything up, builds, and starts the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
exec "$root/build/zelm-desktop" "$@"

#!/usr/bin/env bash
# Sets everything up, builds, and starts the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/install-desktop-entry.sh" "$root/build/zelm-desktop"
exec "$root/build/zelm-desktop" "$@"

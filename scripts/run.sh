#!/usr/bin/env bash
# Sets everything up, builds, and starts the program.
#
#   bash scripts/run.sh            against the platform stand-in on this machine,
#                                  with its in-memory sign-in (nothing outside is needed)
#   bash scripts/run.sh --hosted   the product build, against the hosted platform
#
# ZELM_PLATFORM=hosted does the same as --hosted. Other arguments go to the program.
# Neither changes the desktop's settings: registering the program for "zelm:"
# links is scripts/install-desktop-entry.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

platform=${ZELM_PLATFORM:-local}
args=()
for arg in "$@"; do
  case $arg in
    --hosted) platform=hosted ;;
    *) args+=("$arg") ;;
  esac
done

case $platform in
  hosted)
    "$root/scripts/setup.sh" zelm-desktop
    exec "$root/build/zelm-desktop" "${args[@]}"
    ;;
  local)
    "$root/scripts/setup.sh" --install-only
    exec "$root/scripts/demo.sh" --host "${args[@]}"
    ;;
  *)
    echo "run: ZELM_PLATFORM must be 'local' or 'hosted', not '$platform'" >&2
    exit 2
    ;;
esac

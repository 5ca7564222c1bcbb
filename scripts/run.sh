#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine (Debian packages by name, npm
# packages from the lock files), builds, and starts the program.
#
#   bash scripts/run.sh            against the platform stand-in on this machine,
#                                  with its in-memory sign-in (nothing outside is needed)
#   bash scripts/run.sh --hosted   the product build, against the hosted platform
#
# ZELM_PLATFORM=hosted does the same as --hosted. Other arguments go to the program.
# Neither changes the desktop's settings: registering the program for "zelm:"
# links is scripts/install-desktop-entry.sh.
#
# Against the stand-in, sign in as ada@example.test or grace@example.test with
# the password "password"; noor@example.test has not been through onboarding.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

platform=${ZELM_PLATFORM:-local}
args=()
for arg in "$@"; do
  case $arg in
    --hosted) platform=hosted ;;
    # Before any set-up, and not passed on: the demo has a help of its own.
    -h|--help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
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

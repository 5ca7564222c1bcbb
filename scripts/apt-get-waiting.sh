#!/usr/bin/env bash
# Runs apt-get with the given arguments; while another package manager holds
# one of its locks (a fresh machine's automatic updates at boot, a second
# set-up), waits for it and says so, and fails with apt's own message only
# once ZELM_APT_LOCK_WAIT seconds (300) have gone by. apt's
# DPkg::Lock::Timeout covers the dpkg lock alone, not the locks of the package
# lists and of the download cache, so a run that met a lock is started again.
#   apt-get-waiting.sh <apt-get arguments...>
set -uo pipefail
limit=${ZELM_APT_LOCK_WAIT:-300}
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

deadline=$((SECONDS + limit))
said=""
while :; do
  # apt writes its progress to stdout; its errors and warnings, kept here,
  # are shown unless they only say that a lock is held.
  "${sudo[@]}" apt-get "$@" 2>"$errors"
  status=$?
  held=$(grep -m1 -o 'Could not get lock .*' "$errors")
  if ((status == 0)) || [ -z "$held" ]; then
    cat "$errors" >&2
    exit "$status"
  fi
  if ((SECONDS >= deadline)); then
    cat "$errors" >&2
    echo "setup: gave up after waiting ${limit} s for the package lock" >&2
    exit "$status"
  fi
  if [ "$held" != "$said" ]; then
    echo "setup: waiting up to ${limit} s for the package lock: $held" >&2
    said=$held
  fi
  sleep 2
done

#!/usr/bin/env bash
# Installs what the build and the tests need, then builds. Idempotent: a second
# run with everything in place only re-runs the incremental build.
#
#   setup.sh                  install, then build every target (the tests too)
#   setup.sh --install-only   install only
#   setup.sh TARGET...        install, then build just these targets
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

install_debian_packages() {
  local wanted installed missing
  wanted=$(grep -v '^\s*#' scripts/debian-packages.txt | grep -v '^\s*$')
  # One query and one comparison for the whole list: a process per package
  # costs seconds on every start of the run command on a busy machine.
  # Unknown packages are left out of the query's answer.
  installed=$(dpkg-query -W -f='${Package} ${Status}\n' $wanted 2>/dev/null | awk '/ install ok installed$/ {print $1}' || true)
  mapfile -t missing < <(grep -vxF -f <(printf '%s\n' "$installed") <<<"$wanted" || true)
  if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    scripts/apt-get-waiting.sh update -qq
    DEBIAN_FRONTEND=noninteractive scripts/apt-get-waiting.sh install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# npm ci only when the lock file changed since the last install.
install_npm_packages() {
  local dir=$1
  [ -f "$dir/package-lock.json" ] || return 0
  local stamp="$dir/node_modules/.zelm-lock-stamp"
  if [ ! -f "$stamp" ] || ! cmp -s "$dir/package-lock.json" "$stamp"; then
    echo "setup: npm ci in $dir"
    # The lock file names every version and its checksum, so a package already
    # in npm's cache is taken from there without asking the registry again.
    (cd "$dir" && npm ci --prefer-offline --no-audit --no-fund --loglevel=error)
    cp "$dir/package-lock.json" "$stamp"
  fi
}

build() {
  local type=${ZELM_BUILD_TYPE:-Debug}
  if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$type"
  fi
  local target_args=()
  for target in "${targets[@]}"; do target_args+=(--target "$target"); done
  cmake --build build --parallel "$(nproc)" "${target_args[@]}"
}

install_only=0
targets=()
for arg in "$@"; do
  case $arg in
    --install-only) install_only=1 ;;
    *) targets+=("$arg") ;;
  esac
done

install_debian_packages
install_npm_packages web
install_npm_packages tools/fake-platform
((install_only)) || build

#!/usr/bin/env bash
# Signs an update package for release. The updater installs a package only as
# the version that the package and its signature name, so this writes the
# version into both: a "version" file at the package's root and the signed
# trusted comment. Writes <package>.minisig next to the package and prints
# the value for the manifest's "signature" field (that file in base64).
#
#   sign-update.sh <package.zip> <version> <minisign secret key>
#
# minisign asks for the key's password unless the key has none.
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 <package.zip> <version> <minisign secret key>" >&2
  exit 2
fi
package=$(realpath "$1") version=$2 secret_key=$3

# The form the updater offers and compares: three numbers, no leading zeros.
number='(0|[1-9][0-9]*)'
if ! [[ $version =~ ^$number\.$number\.$number$ ]]; then
  echo "sign-update: \"$version\" is not a plain version (<n>.<n>.<n>)" >&2
  exit 2
fi
[ -f "$package" ] || { echo "sign-update: no package at $1" >&2; exit 2; }

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
printf '%s\n' "$version" >"$staging/version"
(cd "$staging" && zip -q "$package" version)

minisign -S -s "$secret_key" -m "$package" -x "$package.minisig" -t "zelm-desktop $version" >&2
base64 -w0 "$package.minisig"
echo

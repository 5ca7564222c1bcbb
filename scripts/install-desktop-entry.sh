#!/usr/bin/env bash
# Registers the built program as the user's handler of "zelm:" links: a
# desktop entry in the user's applications folder that starts it with the
# link as its one argument, made the default for the scheme.
#   install-desktop-entry.sh <executable>
set -euo pipefail
executable=$(realpath "$1")
apps=${XDG_DATA_HOME:-$HOME/.local/share}/applications
entry=$apps/zelm-desktop.desktop
mkdir -p "$apps"

# Exec quoting: inside double quotes ", `, $ and \ are escaped, and the
# entry's own string syntax doubles each backslash again.
quoted=$(printf '%s' "$executable" | sed -e 's/\\/\\\\\\\\/g' -e 's/\([`"$]\)/\\\\\1/g' -e 's/%/%%/g')
tmp=$(mktemp "$apps/.zelm-desktop.XXXXXX")
cat >"$tmp" <<ENTRY
[Desktop Entry]
Type=Application
Version=1.0
Name=Zelm Dev
Exec="$quoted" %u
Terminal=false
NoDisplay=true
MimeType=x-scheme-handler/zelm;
ENTRY
chmod 644 "$tmp"
mv -f "$tmp" "$entry"

if command -v xdg-mime >/dev/null 2>&1; then
  xdg-mime default zelm-desktop.desktop x-scheme-handler/zelm || true
fi
if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database "$apps" >/dev/null 2>&1 || true
fi

#!/usr/bin/env bash
# Registers the built program as the user's handler of "zelm:" links: a
# desktop entry in the user's applications folder that starts it with the
# link as its one argument, made the default for the scheme, and the
# program's icon in the user's hicolor icon theme.
#   install-desktop-entry.sh <executable>
set -euo pipefail
executable=$(realpath "$1")
icons_from=$(cd "$(dirname "$0")/../config/icons" && pwd)
data=${XDG_DATA_HOME:-$HOME/.local/share}
apps=$data/applications
entry=$apps/zelm-desktop.desktop
mkdir -p "$apps"

for size in 16 32 48 64 128 256; do
  source=$icons_from/${size}x${size}.png
  [ "$size" = 256 ] && source=$icons_from/128x128@2x.png
  folder=$data/icons/hicolor/${size}x${size}/apps
  mkdir -p "$folder"
  install -m 644 "$source" "$folder/zelm-desktop.png"
done
# Desktops read the theme through its cache when there is one; an old cache
# would hide the new icon.
if command -v gtk-update-icon-cache >/dev/null 2>&1 && [ -e "$data/icons/hicolor/icon-theme.cache" ]; then
  gtk-update-icon-cache -q -t "$data/icons/hicolor" >/dev/null 2>&1 || true
fi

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
Icon=zelm-desktop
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

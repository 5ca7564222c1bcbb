#!/usr/bin/env bash
# Draws the program's icons with ImageMagick: a white glyph (an arch over
# three small nodes) on a violet rounded square, and the tray image (the same
# glyph in violet on transparent). Writes the packaging PNGs and ICO and the
# two 32x32 raw RGBA images that are compiled into the program.
set -euo pipefail
cd "$(dirname "$0")"
violet='#7c3aed'

glyph() {  # glyph <colour>: fills the array `draw` with the glyph at 256x256
  local c=$1
  draw=(-stroke none -fill "$c" -draw "path 'M 60,150 A 68,68 0 0 1 196,150 L 176,150 A 48,48 0 0 0 80,150 Z'"
        -draw "circle 70,186 70,203" -draw "circle 128,186 128,203"
        -draw "circle 186,186 186,203")
}

glyph white
convert -size 256x256 xc:none -fill "$violet" -draw "roundrectangle 8,8 247,247 56,56" "${draw[@]}" icon-256.png
glyph "$violet"
convert -size 256x256 xc:none "${draw[@]}" tray-256.png

for size in 16 32 48 64; do convert icon-256.png -resize ${size}x${size} -strip PNG32:${size}x${size}.png; done
convert icon-256.png -resize 128x128 -strip PNG32:128x128.png
convert icon-256.png -strip PNG32:128x128@2x.png
convert icon-256.png -define icon:auto-resize=256,64,48,32,24,16 icon.ico
convert tray-256.png -resize 32x32 -strip PNG32:tray.png
convert 32x32.png -depth 8 rgba:window-icon.rgba
convert tray.png -depth 8 rgba:tray.rgba
rm -f icon-256.png tray-256.png

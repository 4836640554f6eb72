#!/bin/sh
# Draws the hicolor PNGs of the program's icon from its SVG (librsvg2-bin). Run it again after
# changing the SVG; the PNGs are kept in the tree so that a build needs no SVG renderer.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
for size in 16 22 24 32 48 64 128 256 512; do
  mkdir -p "$here/hicolor/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" "$here/de.karvista.Karvista.svg" \
    -o "$here/hicolor/${size}x${size}/de.karvista.Karvista.png"
done

#!/usr/bin/env bash
# Draws the viewer's icon at the hicolor sizes from its SVG with rsvg-convert
# (librsvg2-bin): resources/desktop/hicolor/<n>x<n>/apps/zorvin.png. The
# PNGs are committed, so the build needs no SVG renderer.
set -euo pipefail
cd "$(dirname "$0")/../resources/desktop"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" zorvin.svg -o "hicolor/${size}x${size}/apps/zorvin.png"
done

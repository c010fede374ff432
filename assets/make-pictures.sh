#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes the apparatus pictures and the application icons (icons/NAME.png, 256 x 256, and
# icons/NAME-SIZE.png at 48, 64 and 128 pixels) from their editable SVG sources. Each lab's
# CMakeLists.txt names its picture (PICTURE) and its size (PICTURE_SIZE); the picture's
# extension gives its format:
#   .jpg: baseline JFIF JPEG, 96 dpi, three 8-bit components
#   .bmp: 24-bit uncompressed Windows bitmap, 96 dpi
# The pictures are committed; the build embeds them and does not need these tools.
# Needs: librsvg2-bin (rsvg-convert) and imagemagick.
set -euo pipefail
cd "$(dirname "$0")"

# A stand-in "convert" may shadow ImageMagick's on PATH; call ImageMagick by its own name.
im=$(command -v convert-im6.q16 || command -v magick || command -v convert)

render() {   # render NAME WIDTH HEIGHT -> NAME.png in a temporary folder
  rsvg-convert --width "$2" --height "$3" --background-color white \
    --output "$tmp/$1.png" "$1.svg"
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

jpeg() {     # jpeg NAME WIDTH HEIGHT
  render "$@"
  "$im" "$tmp/$1.png" -alpha remove -alpha off -colorspace sRGB -type TrueColor \
    -strip -interlace none -sampling-factor 2x2,1x1,1x1 -quality 92 \
    -units PixelsPerInch -density 96 "JPEG:$1.jpg"
}

bitmap() {   # bitmap NAME WIDTH HEIGHT
  render "$@"
  "$im" "$tmp/$1.png" -alpha remove -alpha off -colorspace sRGB -type TrueColor \
    -strip -compress None -units PixelsPerInch -density 96 "BMP3:$1.bmp"
}

icon() {     # icon NAME: the application icon, 256 x 256 PNG, and its smaller sizes for desktops
  rsvg-convert --width 256 --height 256 --output "icons/$1.png" "icons/$1.svg"
  local size
  for size in 48 64 128; do
    rsvg-convert --width $size --height $size --output "icons/$1-$size.png" "icons/$1.svg"
  done
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then  # every picture that has its SVG here
  for svg in *.svg; do targets+=("${svg%.svg}"); done
fi
for name in "${targets[@]}"; do
  [ -f "$name.svg" ] || { echo "no $name.svg yet, skipped" >&2; continue; }
  lab=../labs/$name/CMakeLists.txt
  [ -f "$lab" ] || { echo "unknown picture: $name" >&2; exit 2; }
  picture=$(sed -n 's|^ *PICTURE .*/assets/\([^ ]*\)$|\1|p' "$lab")
  read -r width height < <(sed -n 's/^ *PICTURE_SIZE \([0-9]*\) \([0-9]*\).*/\1 \2/p' "$lab")
  case "$picture" in
    "$name.jpg") jpeg "$name" "$width" "$height" ;;
    "$name.bmp") bitmap "$name" "$width" "$height" ;;
    *) echo "$lab: no picture $name.jpg or $name.bmp with its PICTURE_SIZE" >&2; exit 2 ;;
  esac
  [ -f "icons/$name.svg" ] && icon "$name"
  echo "made $name"
done

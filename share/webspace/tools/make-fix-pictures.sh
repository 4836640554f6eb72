#!/bin/sh
# Draws the pictures of fix/: the CO2 efficiency labels A+ to G (large 800, small 215 and the
# mobile size), the transparent blank.gif and the preload.gif placeholder. Run it again after a
# change here; the results are kept in the repository so that an install needs no ImageMagick.
set -eu
out=$(cd "$(dirname "$0")/.." && pwd)/fix
mkdir -p "$out"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
font_regular=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

classes="A+ A B C D E F G"
colours="#00843d #3aa935 #8dc63f #d4df22 #fff200 #fbb615 #ef7d1f #e2231a"
letter_colours="white white white #1f2933 #1f2933 white white white"

W=800; H=558; top=88; row=53; bar_h=44
for marked in $classes; do
  args=""
  i=0
  for c in $classes; do
    colour=$(echo $colours | cut -d' ' -f$((i + 1)))
    ink=$(echo $letter_colours | cut -d' ' -f$((i + 1)))
    y0=$((top + i * row)); y1=$((y0 + bar_h)); cy=$((y0 + bar_h / 2))
    x1=$((170 + i * 52)); tip=$((x1 + 24))
    args="$args -fill '$colour' -draw \"polygon 24,$y0 $x1,$y0 $tip,$cy $x1,$y1 24,$y1\""
    args="$args -fill '$ink' -font $font -pointsize 29 -draw \"text 40,$((y1 - 10)) '$c'\""
    if [ "$c" = "$marked" ]; then
      args="$args -fill '#1a1a1a' -draw \"polygon 596,$cy 626,$((y0 - 4)) 776,$((y0 - 4)) 776,$((y1 + 4)) 626,$((y1 + 4))\""
      args="$args -fill white -font $font -pointsize 36 -draw \"text 652,$((y1 - 6)) '$c'\""
    fi
    i=$((i + 1))
  done
  name=$(echo "$marked" | tr 'A-Z' 'a-z')
  eval convert -size ${W}x${H} xc:white \
    -fill none -stroke "'#c8ced6'" -strokewidth 2 -draw "\"rectangle 1,1 $((W - 2)),$((H - 2))\"" -stroke none \
    -fill "'#14304f'" -draw "\"rectangle 2,2 $((W - 3)),68\"" \
    -fill white -font $font -pointsize 34 -draw "\"text 24,48 'CO₂-Effizienz'\"" \
    -font $font_regular -pointsize 17 -draw "\"text 660,46 'Pkw-EnVKV'\"" \
    -fill "'#5b6b7d'" -font $font_regular -pointsize 15 -draw "\"text 24,$((H - 20)) 'Auf der Grundlage der gemessenen CO₂-Emissionen unter Berücksichtigung der Fahrzeugmasse'\"" \
    $args "$tmp/label.png"
  convert "$tmp/label.png" -colors 64 "$out/co2${name}800.gif"
  convert "$tmp/label.png" -filter Lanczos -resize 215x150! -colors 64 "$out/co2${name}215.gif"
  convert "$tmp/label.png" -filter Lanczos -resize 640x -colors 64 "$out/co2${name}.gif"
done

convert -size 1x1 xc:none "$out/blank.gif"
# Three grey dots, one after the other dark: the placeholder while a further picture loads.
frames=""
for n in 0 1 2; do
  draw=""
  for d in 0 1 2; do
    if [ $d -eq $n ]; then c='#1d4e89'; else c='#c8d2de'; fi
    draw="$draw -fill '$c' -draw \"circle $((14 + d * 18)),16 $((14 + d * 18)),10\""
  done
  eval convert -size 64x32 xc:white $draw "$tmp/p$n.gif"
  frames="$frames $tmp/p$n.gif"
done
convert -delay 25 -loop 0 $frames "$out/preload.gif"

#!/bin/bash
# Thumbnails to 200 px wide of a set of camera-sized JPEGs, made by our code, by libvips'
# vipsthumbnail and by ImageMagick's convert -resize, on the same files in one run.
# Reports wall time and peak memory (/usr/bin/time -v) of each tool, median of RUNS.
#
#   bench/imaging/run_thumbnail_bench.sh [BUILD_DIR] [COUNT] [RUNS]
#
# BUILD_DIR defaults to build/ of the source tree; the pictures (COUNT, default 12,
# 4000 x 3000) are generated into a temporary folder and removed afterwards.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
count=${2:-12}
runs=${3:-5}
tool="$build/bench/imaging/karvista-thumbnail-bench"
# The real ImageMagick binary, not a wrapper that might sit earlier on PATH.
convert_bin=/usr/bin/convert
[ -x "$convert_bin" ] || convert_bin=$(command -v convert)

for need in "$tool" /usr/bin/time vips vipsthumbnail "$convert_bin"; do
  if ! command -v "$need" > /dev/null 2>&1 && [ ! -x "$need" ]; then
    echo "missing: $need (build the target karvista-thumbnail-bench first)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/kv" "$work/vt" "$work/im"

# Photo-like test pictures: blurred noise in three bands (so the JPEGs have the size and
# entropy of camera files), each one different.
echo "generating $count pictures of 4000 x 3000 ..."
for i in $(seq 1 "$count"); do
  vips gaussnoise "$work/r.v" 4000 3000 --mean 128 --sigma 60 --seed "$i"
  vips gaussnoise "$work/g.v" 4000 3000 --mean 110 --sigma 50 --seed $((i + 1000))
  vips gaussnoise "$work/b.v" 4000 3000 --mean 90 --sigma 40 --seed $((i + 2000))
  vips bandjoin "$work/r.v $work/g.v $work/b.v" "$work/rgb.v"
  vips gaussblur "$work/rgb.v" "$work/blur.v" 1.2
  vips cast "$work/blur.v" "$work/u.v" uchar
  vips copy "$work/u.v" "$work/u2.v" --interpretation srgb
  vips jpegsave "$work/u2.v" "$work/in/photo$i.jpg" --Q 90
done
rm -f "$work"/*.v
files=("$work"/in/*.jpg)
echo "input: ${#files[@]} files, $(du -sh "$work/in" | cut -f1)"

# run NAME COMMAND...: one timed run; appends "NAME<TAB>wall<TAB>cpu<TAB>peak MB".
run() {
  local name=$1
  shift
  /usr/bin/time -v -o "$work/time.txt" "$@" > /dev/null 2> "$work/err.txt" || {
    cat "$work/err.txt" >&2
    echo "$name failed" >&2
    exit 1
  }
  awk -F': ' -v name="$name" '
    /Elapsed \(wall clock\)/ {n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; wall = s}
    /User time/ {cpu += $2} /System time/ {cpu += $2}
    /Maximum resident set size/ {mem = $2 / 1024}
    END {printf "%s\t%s\t%.2f\t%.1f\n", name, wall, cpu, mem}' "$work/time.txt" >> "$work/results.tsv"
}

files_list=$(printf '%q ' "${files[@]}")
: > "$work/results.tsv"
# The tools take turns in every round, so a busy moment of the machine hits all alike.
for round in $(seq 1 "$runs"); do
  run "karvista MakeThumbnail" "$tool" 200 "$work/kv" "${files[@]}"
  run "vipsthumbnail -s 200x" vipsthumbnail "${files[@]}" -s 200x -o "$work/vt/%s_vt.jpg[Q=75]"
  # convert takes one output per call, so it runs once per file inside one shell;
  # the peak memory is that of the largest single convert.
  run "convert -resize 200x" bash -c "for f in $files_list; do '$convert_bin' \"\$f\" -resize 200x -quality 75 '$work/im/'\$(basename \"\$f\" .jpg)_im.jpg; done"
done

echo
printf '%-26s %10s %10s %10s\n' "tool (median of $runs)" "wall s" "cpu s" "peak MB"
median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
for name in "karvista MakeThumbnail" "vipsthumbnail -s 200x" "convert -resize 200x"; do
  wall=$(awk -F'\t' -v n="$name" '$1 == n {print $2}' "$work/results.tsv" | median)
  cpu=$(awk -F'\t' -v n="$name" '$1 == n {print $3}' "$work/results.tsv" | median)
  mem=$(awk -F'\t' -v n="$name" '$1 == n {print $4}' "$work/results.tsv" | median)
  printf '%-26s %10.2f %10.2f %10.1f\n' "$name" "$wall" "$cpu" "$mem"
  printf '%s\t%s\t%s\t%s\n' "$name" "$wall" "$cpu" "$mem" >> "$work/medians.tsv"
done

echo
vipsheader "$work/kv/photo1_kv.jpg" "$work/vt/photo1_vt.jpg" "$work/im/photo1_im.jpg"
awk -F'\t' '/^karvista/ {kw = $2; kc = $3} /^vipsthumbnail/ {vw = $2; vc = $3}
  END {if (vw > 0 && vc > 0) printf "karvista / vipsthumbnail: wall %.2f, cpu %.2f\n", kw / vw, kc / vc}' \
  "$work/medians.tsv"

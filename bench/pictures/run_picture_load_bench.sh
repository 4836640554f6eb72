#!/bin/bash
# Loading COUNT camera-sized pictures (4000 x 3000 JPEG) into the "+Bilder" list of one
# used car in one go, as the window does with several chosen files: once scaled to 800
# wide ("Ja, für alle übernehmen"), once kept as they are ("Nein"). Reports the load time
# (printed by the tool), the wall time and the peak memory (/usr/bin/time -v) of the
# whole process, median of RUNS.
#
#   bench/pictures/run_picture_load_bench.sh [BUILD_DIR] [COUNT] [RUNS]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
count=${2:-100}
runs=${3:-3}
tool="$build/bench/pictures/karvista-picture-load-bench"
for need in "$tool" /usr/bin/time vips; do
  if ! command -v "$need" > /dev/null 2>&1 && [ ! -x "$need" ]; then
    echo "missing: $need (build the target karvista-picture-load-bench first)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in"

# Photo-like pictures: blurred noise in three bands, so the files have the size and the
# entropy of camera files. Ten different ones, each copied to COUNT / 10 names.
echo "generating $count pictures of 4000 x 3000 ..."
for i in $(seq 1 10); do
  vips gaussnoise "$work/r.v" 4000 3000 --mean 128 --sigma 60 --seed "$i"
  vips gaussnoise "$work/g.v" 4000 3000 --mean 110 --sigma 50 --seed $((i + 1000))
  vips gaussnoise "$work/b.v" 4000 3000 --mean 90 --sigma 40 --seed $((i + 2000))
  vips bandjoin "$work/r.v $work/g.v $work/b.v" "$work/rgb.v"
  vips gaussblur "$work/rgb.v" "$work/blur.v" 1.2
  vips cast "$work/blur.v" "$work/u.v" uchar
  vips copy "$work/u.v" "$work/u2.v" --interpretation srgb
  vips jpegsave "$work/u2.v" "$work/seed$i.jpg" --Q 90
done
rm -f "$work"/*.v
for n in $(seq 1 "$count"); do
  cp "$work/seed$(( (n - 1) % 10 + 1 )).jpg" "$work/in/Foto$(printf %03d "$n").jpg"
done
files=("$work"/in/*.jpg)
echo "input: ${#files[@]} files, $(du -sh "$work/in" | cut -f1)"

: > "$work/results.tsv"
for round in $(seq 1 "$runs"); do
  for mode in scale keep; do
    rm -rf "$work/data"
    /usr/bin/time -v -o "$work/time.txt" "$tool" "$work/data" "$mode" "${files[@]}" \
      > "$work/out.txt" 2> "$work/err.txt" || { cat "$work/err.txt" >&2; exit 1; }
    load=$(sed -n 's/.* in \([0-9]*\) ms/\1/p' "$work/out.txt")
    awk -F': ' -v name="$mode" -v load="$load" '
      /Elapsed \(wall clock\)/ {n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; wall = s}
      /Maximum resident set size/ {mem = $2 / 1024}
      END {printf "%s\t%.2f\t%s\t%.1f\n", name, load / 1000, wall, mem}' "$work/time.txt" \
      >> "$work/results.tsv"
  done
done

echo
printf '%-8s %12s %10s %10s\n' "(median of $runs)" "load s" "wall s" "peak MB"
median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
for mode in scale keep; do
  load=$(awk -F'\t' -v m="$mode" '$1 == m {print $2}' "$work/results.tsv" | median)
  wall=$(awk -F'\t' -v m="$mode" '$1 == m {print $3}' "$work/results.tsv" | median)
  mem=$(awk -F'\t' -v m="$mode" '$1 == m {print $4}' "$work/results.tsv" | median)
  printf '%-17s %12s %10s %10s\n' "$mode" "$load" "$wall" "$mem"
done

#!/bin/bash
# The dealer system's export of VEHICLES vehicles with PICTURES photo-like pictures each
# (1600 x 1200 JPEG) imported by `karvista-cli import-stock` into the sample dealership:
# the wall time and the peak memory (/usr/bin/time -v) of the whole process, median of RUNS.
#
#   bench/stock/run_stock_import_bench.sh [BUILD_DIR] [VEHICLES] [PICTURES] [RUNS]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
vehicles=${2:-500}
pictures=${3:-6}
runs=${4:-3}
cli="$build/src/cli/karvista-cli"
for need in "$cli" /usr/bin/time vips; do
  if ! command -v "$need" > /dev/null 2>&1 && [ ! -x "$need" ]; then
    echo "missing: $need (build karvista-cli first)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Photo-like pictures: blurred noise in three bands, so the files have the size and the
# entropy of camera files. Twelve different ones, copied to every name of the export.
echo "generating the pictures of 1600 x 1200 ..."
for i in $(seq 1 12); do
  vips gaussnoise "$work/r.v" 1600 1200 --mean 128 --sigma 60 --seed "$i"
  vips gaussnoise "$work/g.v" 1600 1200 --mean 110 --sigma 50 --seed $((i + 1000))
  vips gaussnoise "$work/b.v" 1600 1200 --mean 90 --sigma 40 --seed $((i + 2000))
  vips bandjoin "$work/r.v $work/g.v $work/b.v" "$work/rgb.v"
  vips gaussblur "$work/rgb.v" "$work/blur.v" 1.2
  vips cast "$work/blur.v" "$work/u.v" uchar
  vips copy "$work/u.v" "$work/u2.v" --interpretation srgb
  vips jpegsave "$work/u2.v" "$work/seed$i.jpg" --Q 90
done
rm -f "$work"/*.v

# The export: every vehicle in one of the four categories, with its equipment and prices.
write_export() {
  local dir=$1
  mkdir -p "$dir"
  {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<REPDOC>'
    for v in $(seq 1 "$vehicles"); do
      printf '<Fahrzeug><LagerbuchNr>%d</LagerbuchNr><Marke>Opel</Marke><Modell>Astra</Modell>' "$((10000 + v))"
      printf '<Bezeichnung>1.6 Nr. %d</Bezeichnung><KarvistaKategorieIndex>%d</KarvistaKategorieIndex>' "$v" "$(( (v - 1) % 4 + 1 ))"
      printf '<Erstzulassung>01.03.2021</Erstzulassung><Kilometerstand>%d</Kilometerstand><Leistung_KW>81</Leistung_KW>' "$((v * 113))"
      printf '<Preisangaben><KarvistaPreis1 Bezeichnung="Barpreis">%d</KarvistaPreis1></Preisangaben>' "$((9000 + v))"
      printf '<Ausstattung><ABS>1</ABS><ESP>1</ESP><KlimaanlageTyp>Klimaautomatik</KlimaanlageTyp><Airbags_Anzahl>6</Airbags_Anzahl></Ausstattung><Bilder>'
      for p in $(seq 1 "$pictures"); do
        name="FZ${v}_${p}.JPG"
        cp "$work/seed$(( (v + p) % 12 + 1 )).jpg" "$dir/$name"
        printf '<Bild><Dateiname>%s</Dateiname></Bild>' "$name"
      done
      echo '</Bilder></Fahrzeug>'
    done
    echo '</REPDOC>'
  } > "$dir/REPDOC2Karvista.xml"
}

: > "$work/results.tsv"
for round in $(seq 1 "$runs"); do
  rm -rf "$work/data"
  "$cli" --data-dir "$work/data" demo > /dev/null
  write_export "$work/data/repdoc"
  [ "$round" = 1 ] && echo "export: $(ls "$work/data/repdoc" | wc -l) files, $(du -sh "$work/data/repdoc" | cut -f1)"
  # The export is on disk before the clock starts, as a dealer system's export of the night
  # is: otherwise the kernel writes the 2.5 GB back while the import runs and that is timed.
  sync
  /usr/bin/time -v -o "$work/time.txt" "$cli" --data-dir "$work/data" import-stock \
    > "$work/out.txt" 2> "$work/err.txt" || { cat "$work/err.txt" >&2; exit 1; }
  grep -q "Fahrzeuge aus REPDOC importiert" "$work/out.txt" || { cat "$work/out.txt" >&2; exit 1; }
  awk -F': ' '
    /Elapsed \(wall clock\)/ {n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; wall = s}
    /Maximum resident set size/ {mem = $2 / 1024}
    /User time/ {user = $2} /System time/ {sys = $2}
    END {printf "%.2f\t%.1f\t%.1f\n", wall, mem, user + sys}' "$work/time.txt" >> "$work/results.tsv"
  echo "run $round: $(tail -1 "$work/results.tsv" | awk '{printf "%s s, %s MB, %s s CPU", $1, $2, $3}')"
done
sort -n "$work/results.tsv" | awk -v runs="$runs" -v v="$vehicles" -v p="$pictures" '
  NR == int((runs + 1) / 2) {printf "import-stock %d vehicles x %d pictures: median %s s, peak %s MB\n", v, p, $1, $2}'

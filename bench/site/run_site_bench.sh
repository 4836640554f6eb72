#!/bin/bash
# The preview, the publishing form and the publication of a large branch, side by side with
# the same work done by other tools (the anchors in ../shared/anchors of the project's
# shared folder): Hugo for generation, vipsthumbnail (one process per core) for cold
# thumbnails, cp -r for writing the pictures, lftp mirror -R for the FTP transfer to the
# same pyftpdlib server on loopback. Runs by hand, never in CI; it takes long.
#
#   bench/site/run_site_bench.sh [BUILD_DIR] [SIZES] [RUNS]
#
# SIZES defaults to "100 1000 3000" vehicles (7 pictures each; "100" for a quick look), RUNS
# to 3; the tools take turns in every round (A B A B ...) and the medians are printed, wall seconds and the peak
# memory of the largest process (/usr/bin/time). Needs hugo, libvips-tools, lftp, sqlite3,
# python3-pyftpdlib (all Debian packages) and the anchor scripts (ANCHORS=DIR when they are
# not at ../shared/anchors beside the source tree).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
sizes=${2:-"100 1000 3000"}
runs=${3:-3}
anchors=${ANCHORS:-$root/../shared/anchors}
[ -d "$anchors" ] || anchors=$root/../../shared/anchors
cli=$build/src/cli/karvista-cli
ftp_server=$root/tests/e2e/servers/ftp_server.py
# Debian's interpreter, which has python3-pyftpdlib (a python3 earlier on PATH may not).
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3)
for need in "$cli" "$anchors/big-branch.sh" "$anchors/hugo-site.sh" "$ftp_server"; do
  [ -e "$need" ] || { echo "fehlt: $need" >&2; exit 1; }
done
for tool in hugo vipsthumbnail lftp sqlite3 /usr/bin/time python3; do
  command -v "$tool" >/dev/null || { echo "fehlt: $tool (Debian-Paket installieren)" >&2; exit 1; }
done

work=${BENCH_DIR:-$(mktemp -d /tmp/karvista-site-bench.XXXXXX)}
mkdir -p "$work"
ftp_pid=
cleanup() {
  [ -n "$ftp_pid" ] && kill "$ftp_pid" 2>/dev/null || true
  [ -z "${KEEP:-}" ] && rm -rf "$work"
}
trap cleanup EXIT
results=$work/results.tsv
: >"$results"

# timed NAME SIZE COMMAND...: one run; appends NAME SIZE wall peak_MB. Each run starts with
# the disk settled: what the run before it (another tool's) left to write back is not timed
# as this one's.
timed() {
  local name=$1 size=$2
  shift 2
  sync
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >"$work/out.txt" 2>&1 || {
    echo "$name ($size) schlug fehl:" >&2
    tail -5 "$work/out.txt" >&2
    exit 1
  }
  read -r wall kb <"$work/time.txt"
  printf '%s\t%s\t%s\t%.0f\n' "$name" "$size" "$wall" "$((kb / 1024))" >>"$results"
}

median() { sort -g | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]; else print "-"}'; }
figure() {  # figure NAME SIZE COLUMN(3 wall, 4 memory)
  awk -F'\t' -v n="$1" -v s="$2" -v c="$3" '$1 == n && $2 == s {print $c}' "$results" | median
}

# aside PATH: out of the way by a rename, removed when the script ends. A tree of some
# thousand files deleted just before a timed run makes every file the run creates next
# slow on an ext4 without journal (the allocator steps over each inode freed in the last
# minutes), and that would be timed as ours or lftp's.
aside() {
  mkdir -p "$work/trash"
  [ -e "$1" ] && mv "$1" "$work/trash/$(date +%s%N)" || true
}
start_ftp() {
  local dir=$1
  aside "$dir"
  mkdir -p "$dir/www"
  for d in mobil/gesichert gesichert/images gesichert/data css images data; do
    mkdir -p "$dir/www/$d"
  done
  FTP_TEST_PASSWORD=bench-pass "$python" "$ftp_server" --root "$dir" --user web \
    >"$work/ftp.port" 2>"$work/ftp.err" &
  ftp_pid=$!
  for _ in $(seq 1 50); do
    grep -q PORT "$work/ftp.port" 2>/dev/null && break
    sleep 0.1
  done
  ftp_port=$(sed -n 's/^PORT //p' "$work/ftp.port")
}
# reset_publication DATA: the branch as before its first publication, so that every round's
# "Senden, erstes Mal" sends everything: every row dirty (the pictures go), no transfer
# manifest, no cached backup entries and no site kept from the last publication.
reset_publication() {
  local data=$1 table
  for table in "$data"/*/*.adt; do
    sqlite3 "$table" "update $(basename "$table" .adt) set dirty = 1" 2>/dev/null || true
  done
  for kept in "$data"/temp/gesendet-* "$data"/temp/sicherung-* "$data"/temp/veroeffentlicht-*; do
    aside "$kept"
  done
}
stop_ftp() {
  kill "$ftp_pid" 2>/dev/null || true
  wait "$ftp_pid" 2>/dev/null || true
  ftp_pid=
}

for n in $sizes; do
  echo "== $n Fahrzeuge: Daten und Hugo-Seite anlegen ..." >&2
  data=$work/data-$n
  rm -rf "$data"
  "$cli" --data-dir "$data" demo >/dev/null
  PICTURES=$work/pictures-$n "$anchors/big-branch.sh" "$data" "$n" 6 >/dev/null
  PICTURES=$work/pictures-$n "$anchors/hugo-site.sh" "$work/hugo-$n" "$n" 6 >/dev/null
  pics=$work/pictures-$n
  # The floor's work list: main pictures at the centre and mobile-list widths, further
  # pictures at 120 pixels, as the preview makes them (every 7th picture is a main one).
  centre=$(sqlite3 "$data"/*/lay.adt 'select BreiteMitteInnen from lay limit 1')
  : >"$work/floor-$n.txt"
  for k in $(seq 1 $((n * 7))); do
    if [ $(((k - 1) % 7)) -eq 0 ]; then
      echo "$pics/p$k.jpg $centre" >>"$work/floor-$n.txt"
      echo "$pics/p$k.jpg 80" >>"$work/floor-$n.txt"
    else
      echo "$pics/p$k.jpg 120" >>"$work/floor-$n.txt"
    fi
  done
  out=$work/site-$n
  pub=$work/pub-$n
  # The picture cache of these runs, kept out of the user's cache directory.
  cache=$work/cache-$n
  export XDG_CACHE_HOME=$cache
  for round in $(seq 1 "$runs"); do
    echo "== $n Fahrzeuge, Runde $round/$runs" >&2
    rm -rf "$cache" "$cache.index" "$out"
    sync
    # Each tool's warm run right after its own cold one, as a second press of "Vorschau":
    # with other tools' runs of minutes in between, a machine that pages out what lay idle
    # for a minute (DAMON's reclaim on some virtual machines) makes the warm run a half-cold
    # one, the more so the larger the branch.
    timed "Vorschau kalt" "$n" "$cli" --data-dir "$data" generate --preview --out "$out"
    timed "Vorschau warm" "$n" "$cli" --data-dir "$data" generate --preview --out "$out"
    rm -rf "$work/hugo-$n/resources" "$work/hugo-$n/public"
    sync
    timed "Hugo kalt" "$n" hugo --quiet -s "$work/hugo-$n"
    timed "Hugo warm" "$n" hugo --quiet -s "$work/hugo-$n"
    rm -rf "$work/floor-out"
    mkdir -p "$work/floor-out"
    sync
    timed "vipsthumbnail x$(nproc)" "$n" sh -c "xargs -P $(nproc) -n 2 sh -c 'vipsthumbnail \"\$0\" -s \"\$1\"x -o \"$work/floor-out/%s_\$1.jpg[Q=75]\"' <'$work/floor-$n.txt'"
    rm -rf "$pub"
    timed "Veröffentlichungsform" "$n" "$cli" --data-dir "$data" generate --publish --out "$pub"
    rm -rf "$work/cp-out"
    timed "cp -r Bilder" "$n" cp -r "$pics" "$work/cp-out"
  done

  # The editor over the same branch: the used-car tab, the next record, memory.
  editor_bench=$build/bench/editor/editor_bench
  if [ -x "$editor_bench" ]; then
    # Its closing packs the tables: on a copy, so the runs after it read the same files.
    rm -rf "$work/editor-data"
    cp -r "$data" "$work/editor-data"
    QT_QPA_PLATFORM=offscreen "$editor_bench" "$work/editor-data" 50 2>/dev/null |
      sed "s/^/Editor, $n Fahrzeuge: /" >>"$work/editor.txt" || true
    rm -rf "$work/editor-data"
  fi

  # The transfer: karvista-cli publish with an own account against lftp mirror -R of the
  # same publishing form, each into a fresh web space of the same server.
  ini=$data/Qel.dat
  printf '[Konto]\r\nFTPServer=127.0.0.1:%s\r\nFTPVz=www\r\nFTPUser=web\r\nURL=www.bench.example\r\n[Optionen]\r\nFTPS=0\r\n' \
    PORT >>"$ini"
  for round in $(seq 1 "$runs"); do
    start_ftp "$work/ftp-$n"
    sed -i "s/^FTPServer=127.0.0.1:.*/FTPServer=127.0.0.1:$ftp_port\r/" "$ini"
    reset_publication "$data"
    timed "Senden, erstes Mal" "$n" sh -c "echo bench-pass | '$cli' --data-dir '$data' publish"
    timed "Senden, unverändert" "$n" sh -c "echo bench-pass | '$cli' --data-dir '$data' publish"
    stop_ftp
    start_ftp "$work/ftp-$n"
    timed "lftp mirror -R" "$n" lftp -e "set ftp:ssl-allow no; mirror -R --no-perms $pub www; quit" \
      -u web,bench-pass "ftp://127.0.0.1:$ftp_port"
    timed "lftp mirror -R --only-newer" "$n" lftp -e "set ftp:ssl-allow no; mirror -R --no-perms --only-newer $pub www; quit" \
      -u web,bench-pass "ftp://127.0.0.1:$ftp_port"
    stop_ftp
  done
  [ -z "${KEEP:-}" ] && rm -rf "$work/ftp-$n" "$work/cp-out" "$work/floor-out" "$work/trash"
done

echo
printf '%-30s %8s %10s %8s   %-30s %10s %8s %8s\n' "Lauf (Median)" "Fzg." "Karvista s" "MB" "Vergleich" "s" "MB" "Faktor"
row() {  # row OURS ANCHOR
  for n in $sizes; do
    local a b ma mb
    a=$(figure "$1" "$n" 3)
    ma=$(figure "$1" "$n" 4)
    b=$(figure "$2" "$n" 3)
    mb=$(figure "$2" "$n" 4)
    printf '%-30s %8s %10s %8s   %-30s %10s %8s %8s\n' "$1" "$n" "$a" "$ma" "$2" "$b" "$mb" \
      "$(awk -v a="$a" -v b="$b" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}')"
  done
}
row "Vorschau kalt" "vipsthumbnail x$(nproc)"
row "Vorschau kalt" "Hugo kalt"
row "Vorschau warm" "Hugo warm"
row "Veröffentlichungsform" "cp -r Bilder"
row "Senden, erstes Mal" "lftp mirror -R"
row "Senden, unverändert" "lftp mirror -R --only-newer"

echo
echo "Wachstum (3000 gegen 1000 Fahrzeuge; linear ist 3.0, Ziel höchstens 3.3):"
for name in "Vorschau kalt" "Vorschau warm" "Veröffentlichungsform" "Senden, erstes Mal" "Senden, unverändert" \
  "Hugo kalt" "Hugo warm" "vipsthumbnail x$(nproc)" "cp -r Bilder"; do
  a=$(figure "$name" 1000 3)
  b=$(figure "$name" 3000 3)
  awk -v n="$name" -v a="$a" -v b="$b" 'BEGIN {if (a > 0 && b != "-") printf "  %-28s %.2fx\n", n, b / a}'
done
echo
echo "Höchster Speicher der Vorschau (Ziel unter 300 MB):"
for n in $sizes; do
  printf '  %6s Fahrzeuge: kalt %s MB, warm %s MB\n' "$n" "$(figure "Vorschau kalt" "$n" 4)" \
    "$(figure "Vorschau warm" "$n" 4)"
done
[ -s "$work/editor.txt" ] && { echo; cat "$work/editor.txt"; }
echo
echo "Einzelwerte: $results (KEEP=1 behält den Arbeitsordner $work)"
[ -n "${KEEP:-}" ] && cp "$results" "$work/results-final.tsv"
exit 0

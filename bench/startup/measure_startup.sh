#!/bin/sh
# Measures the start of the desktop program up to its shown main window.
#   bench/startup/measure_startup.sh [PATH/TO/karvista] [RUNS]
# Each run starts the program with --exit-when-shown, which closes the window as soon as it is
# shown; the program itself prints the time from entry to the shown window. The wall time of
# the whole run (process start to exit) is timed with hyperfine when installed, else by a loop.
# Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
exe=${1:-${KARVISTA_BUILD_DIR:-$root/build}/src/gui/karvista}
runs=${2:-20}
[ -x "$exe" ] || { echo "Programm nicht gefunden: $exe (erst bauen: ./scripts/build)" >&2; exit 1; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The sample dealership, as after its first start: the news were seen, so no tips window waits.
data="$work/data"
cli=$(dirname "$exe")/../cli/karvista-cli
[ -x "$cli" ] || { echo "Kommandozeilenwerkzeug nicht gefunden: $cli" >&2; exit 1; }
"$cli" --data-dir "$data" demo >/dev/null
printf '[Allgemein]\nVersionTip=3080\n' >> "$data/Qel.dat"
"$exe" --data-dir "$data" --exit-when-shown >/dev/null 2>&1  # warm the file cache

echo "Start bis zum gezeigten Hauptfenster ($runs Läufe, $exe)"
inner=""
i=0
start=$(date +%s%N)
while [ "$i" -lt "$runs" ]; do
  line=$("$exe" --data-dir "$data" --exit-when-shown 2>/dev/null | grep 'Hauptfenster gezeigt' || true)
  inner="$inner $(echo "$line" | sed -n 's/.* nach \([0-9]*\) ms/\1/p')"
  i=$((i + 1))
done
end=$(date +%s%N)
echo "$inner" | tr ' ' '\n' | grep . | sort -n | awk '
  { v[NR] = $1; s += $1 }
  END { if (NR) printf "im Programm (Eintritt bis gezeigt): Median %d ms, Mittel %.1f ms, Min %d ms, Max %d ms\n", v[int((NR + 1) / 2)], s / NR, v[1], v[NR] }'
awk -v t="$((end - start))" -v n="$runs" 'BEGIN { printf "ganzer Prozess (Start bis Ende): Mittel %.1f ms\n", t / n / 1e6 }'

if command -v hyperfine >/dev/null 2>&1; then
  hyperfine --warmup 2 --runs "$runs" "'$exe' --data-dir '$data' --exit-when-shown"
fi

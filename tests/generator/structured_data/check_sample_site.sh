#!/bin/sh
# Generates the sample dealership's published site and checks its structured data and
# sharing elements with the validator pinned in package.json (installed by scripts/setup),
# offline. Usage: check_sample_site.sh KARVISTA_CLI
set -eu
here=$(cd "$(dirname "$0")" && pwd)
cli=$1
if [ ! -d "$here/node_modules/structured-data-testing-tool" ]; then
  echo "Der Prüfer fehlt: bitte scripts/setup ausführen (npm ci in $here)." >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cli" --data-dir "$work/data" demo >/dev/null
"$cli" --data-dir "$work/data" generate --publish --out "$work/site" >/dev/null
site="$work/site"

node "$here/validate.js" dealer "$site/index.php" "$site/meinung.php" \
  "$site/mobil/index.php" "$site/mobil/meinung.php"

# Every vehicle page of the sample, desktop list and mobile detail pages.
cars=""
for group in neu geb jahr tz nz uf; do
  [ -f "$site/$group.php" ] && cars="$cars $site/$group.php"
  for detail in "$site/mobil/$group"[0-9]*.php; do
    [ -f "$detail" ] && cars="$cars $detail"
  done
done
[ -n "$cars" ] || { echo "Die Beispielfiliale hat keine Fahrzeugseite." >&2; exit 1; }
# shellcheck disable=SC2086
node "$here/validate.js" cars $cars

# The sitemap with its picture entries is well-formed XML, and robots.txt names it.
sitemap=$(ls "$site"/[0-9]*.xml)
python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$sitemap"
grep -q '<image:loc>https://' "$sitemap"
grep -q "^Sitemap: https://.*/$(basename "$sitemap")" "$site/robots.txt"

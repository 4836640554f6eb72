#!/bin/bash
# Every Lighthouse category of the sample dealership's published site: the start page, a
# vehicle list and the contact page with the desktop preset, the mobile start page and a
# mobile vehicle detail page with the mobile preset. Each page is measured RUNS times (default
# 3) and the median of each category is printed. Runs by hand, never in CI.
#
#   bench/lighthouse/run.sh [KARVISTA_CLI] [RUNS]   (default: build/src/cli/karvista-cli, 3)
#
# The site is the publishing form (PHP pages and the web-space kit) served on loopback, by
# PHP's own server or, with SERVER=apache, by Apache with mod_php, mod_deflate and mod_expires
# reading the kit's .htaccess (as a hoster's server does). Lighthouse is the version pinned
# in package.json and its lock file beside this script, installed from the lock file into
# LIGHTHOUSE_DIR (default /tmp/karvista-lighthouse), never into the tree; Chromium runs
# headless (CHROME_PATH, default /usr/bin/chromium). The reports stay in the work folder
# named on stderr.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cli=${1:-$root/build/src/cli/karvista-cli}
runs=${2:-3}
port=${PORT:-18392}
server=${SERVER:-php}
lh_dir=${LIGHTHOUSE_DIR:-/tmp/karvista-lighthouse}
work=$(mktemp -d /tmp/karvista-lighthouse-run.XXXXXX)

if [ ! -x "$lh_dir/node_modules/.bin/lighthouse" ] ||
  ! cmp -s "$here/package-lock.json" "$lh_dir/package-lock.json"; then
  mkdir -p "$lh_dir"
  cp "$here/package.json" "$here/package-lock.json" "$lh_dir/"
  # npm ci refuses this lock file (it misses a peer of Lighthouse that npm install resolves);
  # npm install with the lock file in place installs the locked versions all the same.
  (cd "$lh_dir" && npm install --no-audit --no-fund --loglevel=error)
fi

export XDG_CACHE_HOME=$work/cache
site=$work/site
"$cli" --data-dir "$work/data" demo >/dev/null
"$cli" --data-dir "$work/data" generate --publish --out "$site" >/dev/null
"$cli" --data-dir "$work/data" webspace --out "$site" >/dev/null

server_pid=
cleanup() {
  if [ -s "$work/httpd.pid" ]; then
    kill "$(cat "$work/httpd.pid")" 2>/dev/null || true
  elif [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT
if [ "$server" = apache ]; then
  mods=/usr/lib/apache2/modules
  php_mod=$(ls "$mods" | grep '^libphp' | sort | tail -1)
  user=
  [ "$(id -u)" = 0 ] && user=$'User www-data\nGroup www-data'
  chmod -R a+rX "$work"
  cat >"$work/httpd.conf" <<EOF
$(for m in mpm_prefork authz_core authz_user authn_core authn_file auth_basic mime dir alias \
  filter deflate expires headers; do echo "LoadModule ${m}_module $mods/mod_$m.so"; done)
LoadModule php_module $mods/$php_mod
$user
ServerName 127.0.0.1
ServerRoot $work
PidFile $work/httpd.pid
Listen 127.0.0.1:$port
ErrorLog $work/error.log
TypesConfig /etc/mime.types
DocumentRoot $site
DirectoryIndex index.php index.html
<Directory $site>
  AllowOverride AuthConfig FileInfo Indexes
  Require all granted
</Directory>
<FilesMatch "\\.php\$">
  SetHandler application/x-httpd-php
</FilesMatch>
EOF
  # Apache in the foreground signals its whole process group when it stops: its own session
  # keeps that from reaching this script and whatever started it.
  setsid /usr/sbin/apache2 -f "$work/httpd.conf" -DFOREGROUND >"$work/server.log" 2>&1 &
  server_pid=$!
else
  php -S "127.0.0.1:$port" -t "$site" >"$work/server.log" 2>&1 &
  server_pid=$!
fi
for _ in $(seq 100); do
  curl -sf -o /dev/null "http://127.0.0.1:$port/index.php" && break
  sleep 0.1
done

# The first vehicle of the used cars, as the mobile site shows it.
detail=${DETAIL_PAGE:-geb1.php}
# A vehicle list of the desktop site: the first list page of the vehicle groups.
list=${LIST_PAGE:-geb.php}
contact=${CONTACT_PAGE:-kontakt.php}
[ -f "$site/$contact" ] || contact=meinung.php

flags="--headless=new"
[ "$(id -u)" = 0 ] && flags="$flags --no-sandbox"
export CHROME_PATH=${CHROME_PATH:-/usr/bin/chromium}

printf '%-28s %-8s %14s %14s %14s %14s\n' page preset performance accessibility \
  best-practices seo
for page in index.php "$list" "$contact" mobil/index.php "mobil/$detail"; do
  preset=desktop
  case $page in mobil/*) preset=mobile ;; esac
  extra=()
  [ "$preset" = desktop ] && extra=(--preset=desktop)
  reports=()
  for run in $(seq "$runs"); do
    out=$work/$(echo "$page" | tr / _)-$run.json
    "$lh_dir/node_modules/.bin/lighthouse" "http://127.0.0.1:$port/$page" \
      --output=json --output-path="$out" --quiet --chrome-flags="$flags" "${extra[@]}" ||
      echo "Lighthouse lief für $page nicht durch" >&2
    reports+=("$out")
  done
  node -e '
    const fs = require("fs");
    const [page, preset, ...files] = process.argv.slice(1);
    const cats = ["performance", "accessibility", "best-practices", "seo"];
    const reps = files.filter(f => fs.existsSync(f)).map(f => JSON.parse(fs.readFileSync(f)));
    const med = c => {
      const v = reps.map(r => Math.round((r.categories[c].score || 0) * 100)).sort((a, b) => a - b);
      return v.length ? v[(v.length - 1) >> 1] + " (" + v.join("/") + ")" : "-";
    };
    console.log(page.padEnd(28) + " " + preset.padEnd(8) +
                cats.map(c => " " + med(c).padStart(14)).join(""));
    // What keeps a category below 100, from the last run.
    const last = reps[reps.length - 1];
    if (last) for (const c of cats) for (const ref of last.categories[c].auditRefs) {
      const a = last.audits[ref.id];
      if (ref.weight > 0 && a.score !== null && a.score < 1)
        console.error("  " + page + " " + c + ": " + a.id + " " + a.score +
                      (a.displayValue ? " " + a.displayValue : ""));
    }' "$page" "$preset" "${reports[@]}"
done
echo "Berichte: $work" >&2

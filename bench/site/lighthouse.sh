#!/bin/bash
# Accessibility scores of the sample dealership's published site, as Lighthouse measures them:
# the start page, a vehicle list, the contact page and the mobile start page.
#
#   bench/site/lighthouse.sh [KARVISTA_CLI]      (default: build/src/cli/karvista-cli)
#
# The site is the publishing form (PHP pages) served by PHP's own server on loopback. The
# Lighthouse version is the one pinned in bench/lighthouse/package.json and its lock file; it is
# installed from the lock file into LIGHTHOUSE_DIR (default /tmp/karvista-lighthouse), never into the
# tree. Prints "page score" lines; the reports stay in the work folder it names.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cli=${1:-$root/build/src/cli/karvista-cli}
port=${PORT:-18391}
lh_dir=${LIGHTHOUSE_DIR:-/tmp/karvista-lighthouse}
work=$(mktemp -d /tmp/karvista-lighthouse-run.XXXXXX)

# The pinned Lighthouse, installed once from the lock file.
if [ ! -x "$lh_dir/node_modules/.bin/lighthouse" ] ||
  ! cmp -s "$here/../lighthouse/package-lock.json" "$lh_dir/package-lock.json"; then
  mkdir -p "$lh_dir"
  cp "$here/../lighthouse/package.json" "$here/../lighthouse/package-lock.json" "$lh_dir/"
  # npm ci refuses this lock file (it misses a peer of Lighthouse that npm install resolves);
  # npm install with the lock file in place installs the locked versions all the same.
  (cd "$lh_dir" && npm install --no-audit --no-fund --loglevel=error)
fi

# The sample dealership in its publishing form; its caches stay in the work folder.
export XDG_CACHE_HOME=$work/cache
site=$work/site
"$cli" --data-dir "$work/data" demo >/dev/null
"$cli" --data-dir "$work/data" generate --publish --out "$site" >/dev/null
"$cli" --data-dir "$work/data" webspace --out "$site" >/dev/null

php -S "127.0.0.1:$port" -t "$site" >"$work/php.log" 2>&1 &
php_pid=$!
trap 'kill "$php_pid" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  curl -sf -o /dev/null "http://127.0.0.1:$port/index.php" && break
  sleep 0.1
done

flags="--headless=new"
[ "$(id -u)" = 0 ] && flags="$flags --no-sandbox"
export CHROME_PATH=${CHROME_PATH:-/usr/bin/chromium}

for page in index.php geb.php meinung.php mobil/index.php; do
  preset=desktop
  case $page in mobil/*) preset=mobile ;; esac
  out=$work/$(echo "$page" | tr / _).json
  extra=()
  [ "$preset" = desktop ] && extra=(--preset=desktop)
  "$lh_dir/node_modules/.bin/lighthouse" "http://127.0.0.1:$port/$page" \
    --only-categories=accessibility --output=json --output-path="$out" --quiet \
    --chrome-flags="$flags" "${extra[@]}"
  score=$(node -e 'const r=require(process.argv[1]);console.log(Math.round(r.categories.accessibility.score*100))' "$out")
  echo "$page $score"
done
echo "Berichte: $work" >&2

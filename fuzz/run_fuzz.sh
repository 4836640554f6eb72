#!/bin/sh
# Builds the fuzz targets with clang and runs the RTF reader's for a bounded time.
#   fuzz/run_fuzz.sh [build-dir] [seconds]
# Exits non-zero when the fuzzer finds a crash, a hang or a sanitizer report; the input
# that found it is left in the build directory (crash-*, timeout-*, ...): keep it as a
# test case of tests/richtext/rtf_reader_test.cpp.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/fuzz}
seconds=${2:-45}
command -v clang++ >/dev/null || { echo "clang++ fehlt: scripts/setup installiert es." >&2; exit 1; }
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
fi
cmake --build "$build"
# New inputs go to a corpus in the build directory; the committed seeds stay as they are.
corpus=$build/corpus
mkdir -p "$corpus"
cp "$here"/corpus/* "$here"/../tests/fixtures/richtext/*.rtf "$corpus"/
cd "$build"
ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64} ./rtf_reader_fuzzer -max_total_time="$seconds" -timeout=10 \
  -rss_limit_mb=2048 -max_len=16384 -dict="$here/rtf.dict" -print_final_stats=1 \
  -artifact_prefix="$build/" "$corpus"

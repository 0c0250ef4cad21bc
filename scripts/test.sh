#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, then the
# address/undefined-behaviour sanitizer build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
jobs=$(nproc)

for type in RelWithDebInfo Asan; do
  echo "== $type"
  "$root/scripts/build.sh" "$type"
  ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$root/build/$type" --output-on-failure -j "$jobs"
done

#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, then the
# address/undefined-behaviour sanitizer build. Prints how long each step took.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
source "$root/scripts/lib/emulation.sh"
koru2_sanitizer_env
jobs=$(nproc)


for type in RelWithDebInfo Asan; do
  echo "== $type"
  start=$SECONDS
  "$root/scripts/build.sh" "$type"
  built=$SECONDS
  ctest --test-dir "$root/build/$type" --output-on-failure -j "$jobs"
  echo "$type: build $((built - start)) s, tests $((SECONDS - built)) s"
done

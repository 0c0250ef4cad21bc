#!/usr/bin/env bash
# Checks the layering and the formatting of the last commit's files, builds
# everything and runs every test: the normal build, then the address and
# undefined-behaviour sanitizer build. Says how long each step took.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
source "$root/scripts/lib/emulation.sh"
koru2_sanitizer_env

"$root/scripts/check-layers.sh"
"$root/scripts/format.sh" --check

for type in RelWithDebInfo Asan; do
  echo "== $type"
  start=$SECONDS
  "$root/scripts/build.sh" "$type"
  built=$SECONDS
  ctest --test-dir "$root/build/$type" --output-on-failure -j "$(nproc)"
  echo "$type: build $((built - start)) s, tests $((SECONDS - built)) s"
done

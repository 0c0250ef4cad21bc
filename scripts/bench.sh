#!/usr/bin/env bash
# Builds the benchmarks (optimised) and runs them all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" Release
for b in "$root"/build/Release/tools/bench/*; do
  [ -x "$b" ] && [ -f "$b" ] && "$b" "$@"
done

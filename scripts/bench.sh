#!/usr/bin/env bash
# Builds the benchmarks (optimised) and runs them all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
dir="$root/build/Release"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
benches=$(cd "$root/tools/bench" && ls *.cpp | sed 's/\.cpp$//')
cmake --build "$dir" --target $benches
for b in $benches; do
  "$dir/tools/bench/$b" "$@"
done

#!/usr/bin/env bash
# Builds the benchmarks (optimised) and runs them all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
source "$root/scripts/lib/emulation.sh"
dir="$root/build/Release"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
benches=$(cd "$root/tools/bench" && ls *.cpp | sed 's/\.cpp$//')
cmake --build "$dir" --target $benches
if koru2_emulated; then
  echo "The benchmarks run under the i386 emulator here: ratios within one run compare, absolute times do not."
fi
# Each program runs pinned to one core (the first this shell may use), so
# that the runs a ratio compares share it.
core=$(taskset -pc $$ | sed 's/.*: //; s/[,-].*//')
for b in $benches; do
  taskset -c "$core" "$dir/tools/bench/$b" "$@"
done

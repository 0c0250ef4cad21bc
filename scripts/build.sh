#!/usr/bin/env bash
# Configures and builds one build type into build/<type>. Usage: build.sh <Type> [targets...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
type=${1:-RelWithDebInfo}; shift || true
dir="$root/build/$type"
# Benchmarks are measured in the optimised build (scripts/bench.sh); the
# sanitizer build would only add their compile and link time to every test run.
options=()
if [ "$type" = Asan ]; then options+=(-DKORU2_BENCHMARKS=OFF); fi
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${options[@]}" >/dev/null
cmake --build "$dir" ${@:+--target "$@"}

#!/usr/bin/env bash
# Configures and builds one build type into build/<type>. Usage: build.sh <Type> [targets...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
type=${1:-RelWithDebInfo}; shift || true
dir="$root/build/$type"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
cmake --build "$dir" ${@:+--target "$@"}

#!/usr/bin/env bash
# Builds and runs the main program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" RelWithDebInfo koru2
exec "$root/build/RelWithDebInfo/game/koru2" "$@"

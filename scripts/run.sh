#!/usr/bin/env bash
# Builds the main program and the disc generator, generates the disc into
# build/RelWithDebInfo/disc when it is missing or older than data/ or the
# generator (the extra-content packages with it, into the memory stick), and
# runs the main program on it, with the memory stick in
# build/RelWithDebInfo/ms. Arguments go to the program; a --disc or --ms
# among them wins over these.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/RelWithDebInfo"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" RelWithDebInfo koru2 discgen
generator="$build/tools/discgen/discgen"
disc="$build/disc"
ms="$build/ms"
# The stamp is written last, so a generation that stopped part way is redone.
stamp="$disc/.generated"
packages="$ms/PSP/GAME/KRUA00012"
if [[ ! -f "$stamp" || ! -d "$packages" || "$generator" -nt "$stamp" ||
      -n "$(find "$root/data" -newer "$stamp" -print -quit)" ]]; then
  echo "run.sh: generating the disc in $disc" >&2
  rm -rf "$disc"
  mkdir -p "$ms"
  "$generator" "$disc" "$root/data" "$ms" >/dev/null
  touch "$stamp"
fi
mkdir -p "$ms"
exec "$build/game/koru2" --disc "$disc" --ms "$ms" "$@"

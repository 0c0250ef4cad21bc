#!/usr/bin/env bash
# Checks that every module includes only downward: the platform layer knows
# nothing of the engine or the game, the engine nothing of the game, the
# engine core reaches the platform only through its console classes and
# start-up, each engine library only the libraries below it, and each floor
# of the game only its own and the floors below it. Prints each include that
# breaks a rule and fails; silent when all hold.
set -euo pipefail
cd "$(dirname "$0")/.."

git grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' -- platform engine game | awk '
BEGIN {
  # Engine libraries from the bottom up; a library includes its own and lower ones.
  n = split("core math utils gfx attrs sg", order, " ")
  for (i = 1; i <= n; ++i) rank[order[i]] = i
  # Game floors from the bottom up: the services and program-wide records,
  # the UI, the 3D stage, rhythm play, then edit, room and staff roll side by
  # side (none includes another), the hub, and the program itself on top.
  n = split("app ui stage play edit room staffroll hub app/main", floors, " ")
  for (i = 1; i <= n; ++i) floorRank[floors[i]] = i
  floorRank["room"] = floorRank["staffroll"] = floorRank["edit"]
  # Includes allowed against the rules, as "including file|included prefix".
  # The console window creates the rendering context.
  allowed["engine/core/io/igPSPWindow.cpp|engine/gfx/"] = 1
  # The controller reports its sticks as plain vectors.
  allowed["engine/core/io/igPSPController.h|engine/math/igVec2f.h"] = 1
  # ... and reflects them through the field kind of the math library.
  allowed["engine/core/io/igPSPController.cpp|engine/math/igMathMetaFields.h"] = 1
  # Statistics stamp their samples with the system clock.
  allowed["engine/core/services/igStatisticContext.cpp|platform/kernel/"] = 1
}
function isAllowed(file, target,   key, cut) {
  for (key in allowed) {
    cut = index(key, "|")
    if (substr(key, 1, cut - 1) == file && index(target, substr(key, cut + 1)) == 1) return 1
  }
  return 0
}
# The game floor of a path below game/: its folder, game/app/main apart.
function gameFloor(path,   p) {
  split(path, p, "/")
  return p[2] == "app" && p[3] == "main" && p[4] != "" ? "app/main" : p[2]
}
function fail(file, target, why) {
  printf "%s: includes \"%s\" (%s)\n", file, target, why
  ++failures
}
{
  colon = index($0, ":")
  file = substr($0, 1, colon - 1)
  if (!match($0, /"[^"]*"/)) next
  target = substr($0, RSTART + 1, RLENGTH - 2)
  if (isAllowed(file, target)) next
  split(file, f, "/")
  split(target, t, "/")
  if (f[1] == "game") {
    if (t[1] != "game") next
    from = gameFloor(file)
    to = gameFloor(target)
    if (!(from in floorRank)) fail(file, target, "game/" from " is not in the list of game floors")
    else if (!(to in floorRank)) fail(file, target, "game/" to " is not in the list of game floors")
    else if (from != to && floorRank[from] == floorRank[to])
      fail(file, target, "game/" from " and game/" to " stand side by side")
    else if (floorRank[from] < floorRank[to]) fail(file, target, "game/" from " is below game/" to)
  } else if (f[1] == "platform") {
    if (t[1] == "engine" || t[1] == "game") fail(file, target, "the platform layer is below the engine and the game")
  } else if (t[1] == "game") {
    fail(file, target, "the engine is below the game")
  } else if (t[1] == "platform") {
    if (f[2] == "core" && target != "platform/psptypes.h" && file !~ /^engine\/core\/io\/igPSP/ &&
        file != "engine/core/services/igCoreStartup.cpp")
      fail(file, target, "the core reaches the platform through its console classes and start-up")
  } else if (t[1] == "engine") {
    if (!(f[2] in rank)) fail(file, target, "engine/" f[2] " is not in the list of engine libraries")
    else if (rank[f[2]] < rank[t[2]]) fail(file, target, "engine/" f[2] " is below engine/" t[2])
  }
}
END {
  if (failures) { printf "%d include(s) break the layering\n", failures; exit 1 }
}'

// A generated scene of a given size, for drawing benchmarks: many small
// boxes on a grid, each under a transform, spread over textured attribute
// sets and plain groups.
#pragma once

namespace Gap::Sg {
class igSceneInfo;
}

namespace Gap::Sg::discgen {

// Attribute sets of a generated scene, each binding a texture of its own
// colour.
inline constexpr int kGeneratedSceneSets = 10;

// A new scene info named "generatedScene" (the caller releases it) whose
// graph has exactly `nodeCount` nodes, `geometryCount` of them geometry
// nodes: the root "generatedScene", kGeneratedSceneSets attribute sets
// "set<i>", the plain groups "group<i>" that fill the count, and per
// geometry "box<i>" under its transform "place<i>". The boxes stand on a
// 20-wide grid in the plane y = 0, z <= 0, centred on x = 0. Null when the
// count is too small for the geometries (1 + sets + 2 x geometries).
igSceneInfo* buildGeneratedScene(int nodeCount, int geometryCount);

}  // namespace Gap::Sg::discgen

// Seed files of the scene-graph fuzz harness: the disc generator's scenes
// written by the engine's writer, the reference scene with its moving part
// at both ends, and generated scenes of a few sizes. Needs the scene-graph
// library registered; links the disc generator.
#pragma once

#include <string>

#include "engine/sg/igSceneInfo.h"
#include "tools/discgen/igDiscGeneratedScene.h"
#include "tools/discgen/igDiscReferenceScene.h"
#include "tools/discgen/igDiscWriter.h"
#include "tools/fuzz/seedFile.h"

namespace Gap::Sg::sceneseeds {

// Adds the file of the scene info (which it releases) as the seed `name`;
// a scene that was not made or not written is added to `failures`.
inline void addScene(fuzzseed::Seeds& seeds, const std::string& name, igSceneInfo* info, std::string& failures) {
  int written = 0;
  const std::string bytes = info ? discgen::writeInfoBytes(info, &written) : std::string();
  if (written > 0 && !bytes.empty())
    seeds.push_back({name, bytes});
  else
    failures += "the seed " + name + " was not made\n";
  Core::igObject::releaseIfSet(info);
}

inline fuzzseed::Seeds allSeeds(std::string& failures) {
  fuzzseed::Seeds seeds;
  for (int frame : {0, 10}) {
    igSceneInfo* reference = discgen::buildReferenceScene();
    if (reference && !discgen::moveReferenceScene(reference, frame)) failures += "the moving part did not move\n";
    addScene(seeds, "reference_" + std::to_string(frame) + ".igb", reference, failures);
  }
  const struct { int nodes, geometries; } kSizes[] = {{13, 1}, {40, 10}, {120, 40}};
  for (const auto& size : kSizes)
    addScene(seeds, "generated_" + std::to_string(size.nodes) + "_" + std::to_string(size.geometries) + ".igb",
             discgen::buildGeneratedScene(size.nodes, size.geometries), failures);
  return seeds;
}

}  // namespace Gap::Sg::sceneseeds

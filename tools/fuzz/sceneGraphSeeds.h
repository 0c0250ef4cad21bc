// Seed files of the scene-graph fuzz harness: the disc generator's scenes
// written by the engine's writer, the reference scene with its moving part
// at both ends, generated scenes of a few sizes, and the test character
// with its motions in one file. Needs the scene-graph
// library registered; links the disc generator.
#pragma once

#include <string>

#include "engine/core/io/igIGBFile.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSkeleton.h"
#include "tools/discgen/igDiscCharacter.h"
#include "tools/discgen/igDiscGeneratedScene.h"
#include "tools/discgen/igDiscMotion.h"
#include "tools/discgen/igDiscReferenceScene.h"
#include "tools/discgen/igDiscWriter.h"
#include "tools/fuzz/seedFile.h"
#include "tools/igbgen/igbFileBytes.h"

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

// The test character's database and its motions' database (naming the
// character's skeleton) in one file, so that one input holds both.
inline void addCharacter(fuzzseed::Seeds& seeds, std::string& failures) {
  igAnimationDatabase* character = discgen::buildCharacter();
  igAnimationDatabase* motions = character && character->_skeletonList->getCount() > 0
                                     ? discgen::buildMotions(static_cast<igSkeleton*>(character->_skeletonList->get(0)))
                                     : nullptr;
  Core::igIGBFile* directory = Core::igIGBFile::instantiateFromPool(nullptr);
  std::string bytes;
  int written = 0;
  if (character && motions && directory) {
    directory->addInfo(character);
    directory->addInfo(motions);
    bytes = Core::igbgen::writeDirectoryBytes(directory, false, &written);
  }
  if (written > 0 && !bytes.empty())
    seeds.push_back({"character_with_motions.igb", bytes});
  else
    failures += "the character seed was not made\n";
  Core::igObject::releaseIfSet(directory);
  Core::igObject::releaseIfSet(motions);
  Core::igObject::releaseIfSet(character);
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
  addCharacter(seeds, failures);
  return seeds;
}

}  // namespace Gap::Sg::sceneseeds

/*
 * Builds a one-ring scene in memory, serialises it to IGB bytes and appends them to the caller's
 * list of disc files, leaving that list untouched on failure.
 */
#include "tools/discgen/igDiscMoveMarker.h"

#include "engine/sg/igSceneInfo.h"
#include "tools/discgen/igDiscCamera.h"
#include "tools/discgen/igDiscShapes.h"
#include "tools/discgen/igDiscWorld.h"

namespace Gap::Sg::discgen {

std::string writeMoveMarkerBytes() {
  igGroup* root = nullptr;
  igSceneInfo* scene = makeSceneRoot("moveMarker", 0, root);
  // The height is split evenly about zero, from -0.03 to 0.03 before world() is applied, which
  // keeps the ring centred on the model's origin.
  makeGeometry("moveMarkerRing",
               makeRingAttr(world(kMoveMarkerInner), world(kMoveMarkerOuter), world(-kMoveMarkerHeight / 2),
                            world(kMoveMarkerHeight / 2), kMoveMarkerSegments, rgba(255, 214, 40)),
               root);
  return writeInfoListBytes({scene});
}

bool writeMoveMarkerFile(std::vector<DiscSceneFile>& files, std::string& message) {
  std::string bytes = writeMoveMarkerBytes();
  if (bytes.empty()) {
    message = std::string("the IGB writer failed for ") + kMoveMarkerName;
    return false;
  }
  files.push_back({kMoveMarkerFile, kMoveMarkerName, std::move(bytes)});
  return true;
}

}  // namespace Gap::Sg::discgen

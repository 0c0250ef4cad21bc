/*
 * Builds a hanging lamp from two boxes given in metres, and passes its byte writer to
 * writeSceneFiles together with the file's id and name.
 */
#include "tools/discgen/KruRoomModel.h"

#include "engine/math/igVec3f.h"
#include "engine/sg/igSceneInfo.h"
#include "tools/discgen/igDiscCamera.h"
#include "tools/discgen/igDiscShapes.h"
#include "tools/discgen/igDiscWorld.h"

namespace Gap::Sg::discgen {

using Math::igVec3f;

std::string writeRoomModelBytes() {
  igGroup* root = nullptr;
  igSceneInfo* scene = makeSceneRoot("roomModel", 0, root);
  // The cord ends at y = 2.3, exactly where the shade below begins. Moving one without the other
  // leaves a gap or an overlap.
  makeGeometry("lampCord",
               makeBoxAttr(world(igVec3f(-0.01f, 2.3f, -0.01f)), world(igVec3f(0.01f, 2.8f, 0.01f)), rgba(50, 50, 50)),
               root);
  makeGeometry("lampShade",
               makeBoxAttr(world(igVec3f(-0.2f, 2.1f, -0.2f)), world(igVec3f(0.2f, 2.3f, 0.2f)), rgba(250, 225, 160)),
               root);
  return writeInfoListBytes({scene});
}

bool writeRoomModelFile(std::vector<DiscSceneFile>& files, std::string& message) {
  return writeSceneFiles({{kRoomModelFile, kRoomModelName, &writeRoomModelBytes}}, files, message);
}

}  // namespace Gap::Sg::discgen

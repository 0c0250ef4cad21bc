#include "tools/discgen/KruRoomModel.h"

#include "engine/math/igVec3f.h"
#include "engine/sg/igSceneInfo.h"
#include "tools/discgen/igDiscCamera.h"
#include "tools/discgen/igDiscShapes.h"

namespace Gap::Sg::discgen {

namespace {

using Math::igVec3f;

// The room's lengths in metres; the game's units are four to the metre.
constexpr float kUnitsPerMetre = 4.0f;
igVec3f metres(float x, float y, float z) {
  return igVec3f(x * kUnitsPerMetre, y * kUnitsPerMetre, z * kUnitsPerMetre);
}

}  // namespace

std::string writeRoomModelBytes() {
  igGroup* root = nullptr;
  igSceneInfo* scene = makeSceneRoot("roomModel", 0, root);
  makeGeometry("lampCord", makeBoxAttr(metres(-0.01f, 2.3f, -0.01f), metres(0.01f, 2.8f, 0.01f), rgba(50, 50, 50)),
               root);
  makeGeometry("lampShade", makeBoxAttr(metres(-0.2f, 2.1f, -0.2f), metres(0.2f, 2.3f, 0.2f), rgba(250, 225, 160)),
               root);
  return writeInfoListBytes({scene});
}

bool writeRoomModelFile(std::vector<DiscSceneFile>& files, std::string& message) {
  return writeSceneFiles({{kRoomModelFile, kRoomModelName, &writeRoomModelBytes}}, files, message);
}

}  // namespace Gap::Sg::discgen

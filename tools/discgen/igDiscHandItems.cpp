/*
 * Makes the hand items' one-box scenes and the song effects' files, both in world lengths. The
 * effects reuse the fixed effects' writer with another scale.
 */
#include "tools/discgen/igDiscHandItems.h"

#include <optional>

#include "engine/sg/igSceneInfo.h"
#include "tools/discgen/igDiscCamera.h"
#include "tools/discgen/igDiscEffects.h"
#include "tools/discgen/igDiscShapes.h"
#include "tools/discgen/igDiscWorld.h"

namespace Gap::Sg::discgen {

namespace {

// The looks of the song effects: the fixed effects of one length.
constexpr int kSongEffectKinds = 5;

}  // namespace

// Reads only the model's length, width and colour. The box's top face lies at the hand's origin: a
// model 0.30 long and 0.05 wide spans y -0.30 to 0 and 0.025 to each side, before world() is
// applied.
std::string writeHandItemBytes(const HandItemModel& model) {
  auto* scene = igSceneInfo::instantiateFromPool(nullptr);
  auto* root = igGroup::instantiateFromPool(nullptr);
  root->setName("handItem");
  scene->setSceneGraph(root);
  root->release();  // the scene holds it
  const float w = model.width / 2.0f;
  makeGeometry("item",
               makeBoxAttr(world(Math::igVec3f(-w, -model.length, -w)), world(Math::igVec3f(w, 0.0f, w)), model.colour),
               root);
  return writeInfoListBytes({scene});
}

// Stops at the first failure; models already appended stay in `files`.
bool writeHandItemFiles(std::vector<DiscSceneFile>& files, std::string& message) {
  for (const HandItemModel& model : kHandItemModels) {
    std::string bytes = writeHandItemBytes(model);
    if (bytes.empty()) {
      message = std::string("the IGB writer failed for ") + model.name;
      return false;
    }
    files.push_back({model.id, model.name, std::move(bytes)});
  }
  return true;
}

std::string songEffectFileName(int id) { return "songfx" + std::to_string(id) + ".igb"; }

bool writeSongEffectBytes(int id, std::string& bytes, std::string& message) {
  if (id < kSongEffectFirstId || id > kSongEffectLastId) {
    message = "no song effect file " + std::to_string(id);
    return false;
  }
  std::string still;
  // The shared writer makes a still as well, which is dropped here. The looks repeat every five
  // ids: 1402 is 46 past the first, so it takes look 1.
  return writeEffectBytes((id - kSongEffectFirstId) % kSongEffectKinds, kWorldScale, still, bytes, message);
}

}  // namespace Gap::Sg::discgen

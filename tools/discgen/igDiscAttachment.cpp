/*
 * Builds a ring of small boxes as a scene in memory, serialises it to IGB bytes and appends those
 * to the list of disc files under the model's number and name. An empty byte string is the sole
 * sign of a failed write, and it leaves the list unchanged.
 */
#include "tools/discgen/igDiscAttachment.h"

#include <cmath>

#include "engine/sg/igSceneInfo.h"
#include "tools/discgen/igDiscCamera.h"
#include "tools/discgen/igDiscShapes.h"
#include "tools/discgen/igDiscWorld.h"

namespace Gap::Sg::discgen {

std::string writeAttachmentModelBytes() {
  auto* scene = igSceneInfo::instantiateFromPool(nullptr);
  auto* root = igGroup::instantiateFromPool(nullptr);
  root->setName("attachment");
  scene->setSceneGraph(root);
  root->release();  // the scene holds it
  // Half a block's width and depth; the height takes half of this to either side, so a block is
  // 0.08 x 0.04 x 0.08 before world().
  constexpr float kHalf = 0.04f;
  for (int i = 0; i < kAttachmentBlocks; ++i) {
    // The blocks are spaced evenly over a full turn: with 12 blocks, i = 3 is a quarter turn, so x
    // is about 0 and z about 0.3.
    const float a = 6.2831853f * static_cast<float>(i) / kAttachmentBlocks;
    const float x = kAttachmentRadius * std::cos(a), z = kAttachmentRadius * std::sin(a);
    // Every other block a shade lighter, so that the halo's turn reads.
    const uint32_t colour = i % 2 ? rgba(250, 220, 90) : rgba(230, 180, 40);
    makeGeometry("block",
                 makeBoxAttr(world(Math::igVec3f(x - kHalf, kAttachmentHeight - kHalf / 2, z - kHalf)),
                             world(Math::igVec3f(x + kHalf, kAttachmentHeight + kHalf / 2, z + kHalf)), colour),
                 root);
  }
  // This call takes over the scene's reference, so the scene is not released here.
  return writeInfoListBytes({scene});
}

bool writeAttachmentModelFile(std::vector<DiscSceneFile>& files, std::string& message) {
  std::string bytes = writeAttachmentModelBytes();
  if (bytes.empty()) {
    message = std::string("the IGB writer failed for ") + kAttachmentModelName;
    return false;
  }
  files.push_back({kAttachmentModelFile, kAttachmentModelName, std::move(bytes)});
  return true;
}

}  // namespace Gap::Sg::discgen

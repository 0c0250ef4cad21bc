/*
 * Builds the graph from the root down: textured sets first, then plain groups, then a transform
 * and a box for each geometry. Sets and groups share one list of parents, over which the boxes are
 * dealt out in turn.
 */
#include "tools/discgen/igDiscGeneratedScene.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/attrs/igTextureAttr.h"
#include "engine/sg/igAttrSet.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igTransform.h"
#include "tools/discgen/igDiscShapes.h"

namespace Gap::Sg::discgen {

namespace {

constexpr int kGridWidth = 20;

std::string numbered(const char* stem, int i) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%d", stem, i);
  return name;
}

}  // namespace

igSceneInfo* buildGeneratedScene(int nodeCount, int geometryCount) {
  // What is left after the root, the sets and two nodes per geometry: 1000 nodes with 400
  // geometries leave 189 groups.
  const int groupCount = nodeCount - 1 - kGeneratedSceneSets - 2 * geometryCount;
  if (geometryCount < 0 || groupCount < 0) return nullptr;
  auto* root = makeNode<igGroup>("igGroup", "generatedScene");

  // The sets, then the groups round-robin under them: the parents of the
  // transforms.
  std::vector<igGroup*> parents;
  for (int s = 0; s < kGeneratedSceneSets; ++s) {
    const auto shade = static_cast<uint32_t>(40 + 20 * s);
    Attrs::igTextureAttr* texture = makeCheckerTexture(8, 2, rgba(shade, 255 - shade, 128), rgba(255, 255, 255));
    parents.push_back(makeTexturedSet(numbered("set", s).c_str(), texture, root));
    texture->release();
  }
  // The list grows while it is read, but the remainder reaches only its first ten entries, the
  // sets, so groups never nest.
  for (int g = 0; g < groupCount; ++g)
    parents.push_back(makeNode<igGroup>("igGroup", numbered("group", g).c_str(), parents[g % kGeneratedSceneSets]));

  for (int i = 0; i < geometryCount; ++i) {
    const float x = static_cast<float>(i % kGridWidth - kGridWidth / 2) * 1.5f;
    const float z = -1.5f * static_cast<float>(i / kGridWidth);
    // Counts back from the end of the list, so box 0 goes under the last group and the sets get
    // boxes only after every group has one.
    igGroup* parent = parents[parents.size() - 1 - static_cast<std::size_t>(i) % parents.size()];
    igTransform* place = makeTranslation(numbered("place", i).c_str(), Math::igVec3f(x, 0, z), parent);
    // Stays within 55 to 254, so the blue part, 255 - tint, can't drop below zero.
    const auto tint = static_cast<uint32_t>(i * 37 % 200 + 55);
    makeGeometry(numbered("box", i).c_str(),
                 makeBoxAttr(Math::igVec3f(-0.5f, 0, -0.5f), Math::igVec3f(0.5f, 1, 0.5f), rgba(tint, 200, 255 - tint)),
                 place);
  }

  auto* info = makeNamed<igSceneInfo>("igSceneInfo", "generatedScene");
  info->setSceneGraph(root);
  root->release();
  return info;
}

}  // namespace Gap::Sg::discgen

// The fixed effect files read back as the game reads them: five copies under
// the root, pump infos 2i and 2i + 1 fading copy i's ring and burst over the
// effect's length, and a still as the companion.
#include "tools/discgen/igDiscEffects.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igColorAttr.h"
#include "engine/core/io/igResource.h"
#include "engine/sg/igAttrSet.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/utils/igDataPump.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tests/tools/discgen/igDiscSceneLoad.h"

namespace Gap::Sg::discgen {
namespace {

// The lengths the pool gives its fixed groups 17 to 22.
constexpr int64_t kGroupLengths[kEffectKinds] = {666666686, 666666686, 666666686, 666666686, 666666686, 833333313};

// The colour attribute of the set named `name` below `copy`.
Attrs::igColorAttr* ColourOf(igNode* copy, const char* name) {
  // A missing node, a set without a list and an empty list all give null, so get(0) runs only on a
  // list with at least one entry.
  auto* set = static_cast<igAttrSet*>(igNode::findNamedNode(copy, name, igAttrSet::getClassMeta()));
  if (!set || !set->_attributes || set->_attributes->getCount() < 1) return nullptr;
  Core::igObject* attr = set->_attributes->get(0);
  // The list hands out plain igObjects, so the type is checked before the cast. A first attribute
  // of another class also gives null, which the caller's ASSERT_NE reports.
  return attr->isOfType(Attrs::igColorAttr::getClassMeta()) ? static_cast<Attrs::igColorAttr*>(attr) : nullptr;
}

// No traversal runs here: the test calls each pump by hand at three times and reads the alpha back
// from the attribute the pump writes to.
TEST(DiscEffects, EachCopyFadesItsRingAndBurstOverTheGroupsLength) {
  Math::testing::igStartMathTestCore();
  igSgLibraryInit();
  Core::igResource* resources = Core::igResource::getInstance();
  for (int kind = 0; kind < kEffectKinds; ++kind) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(kEffectFileIds[kind], 63 + 2 * kind);
    EXPECT_EQ(kEffectLengths[kind], kGroupLengths[kind]);
    std::string companion, effect, message;
    ASSERT_TRUE(writeEffectBytes(kind, 1.0f, companion, effect, message)) << message;
    const std::string name = effectFileName(kind);
    igSceneInfo* scene = testing::loadScene(name.c_str(), effect);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->_sceneGraph->isOfType(igGroup::getClassMeta()));
    auto* root = static_cast<igGroup*>(scene->_sceneGraph);
    // Asserted, not just expected, because the loop below fetches a child for every copy index.
    ASSERT_EQ(root->getChildCount(), kEffectCopies);
    // Infos count from 0, two to a copy, so five copies fill 0 to 9 and index 10 must find
    // nothing.
    EXPECT_EQ(resources->getInfo(name.c_str(), "igDataPumpInfo", 2 * kEffectCopies), nullptr);
    for (int copy = 0; copy < kEffectCopies; ++copy) {
      SCOPED_TRACE(copy);
      const char* sets[] = {"ring", "burst"};
      for (int part = 0; part < 2; ++part) {
        auto* info =
            static_cast<Utils::igDataPumpInfo*>(resources->getInfo(name.c_str(), "igDataPumpInfo", 2 * copy + part));
        ASSERT_NE(info, nullptr);
        ASSERT_EQ(info->getDataPumpList()->getCount(), 1);
        Utils::igDataPump* pump = info->getDataPumpList()->getPump(0);
        Attrs::igColorAttr* colour = ColourOf(root->getChild(copy), sets[part]);
        ASSERT_NE(colour, nullptr);
        // The same object, not an equal colour: a pump aimed at another copy's attribute would
        // fade the wrong copy.
        EXPECT_EQ(pump->_destObj, colour) << sets[part] << " of copy " << copy;
        ASSERT_EQ(pump->update(0), 1);
        EXPECT_FLOAT_EQ(colour->_color.w, 1.0f);
        // Integer division: 666666686 halves exactly to 333333343, while 833333313 gives
        // 416666656, half a unit short of the middle. The tolerance absorbs that.
        ASSERT_EQ(pump->update(kGroupLengths[kind] / 2), 1);
        EXPECT_NEAR(colour->_color.w, 0.5f, 1e-3f);
        ASSERT_EQ(pump->update(kGroupLengths[kind]), 1);
        EXPECT_FLOAT_EQ(colour->_color.w, 0.0f) << "clear at the end";
      }
    }
    // Unloaded only after the last use of the scene, its pumps and its colours, and under the name
    // it was loaded by.
    resources->unloadDirectory(name.c_str());

    const std::string stillName = effectCompanionName(kind);
    igSceneInfo* still = testing::loadScene(stillName.c_str(), companion);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(static_cast<igGroup*>(still->_sceneGraph)->getChildCount(), 1);
    // Infos count from 0, so a missing first one means the still has no pumps at all.
    EXPECT_EQ(resources->getInfo(stillName.c_str(), "igDataPumpInfo", 0), nullptr);
    resources->unloadDirectory(stillName.c_str());
  }
  std::string companion, effect, message;
  // Kinds run from 0 to kEffectKinds - 1, so this is the first one past the end. It must be
  // refused with a message.
  EXPECT_FALSE(writeEffectBytes(kEffectKinds, 1.0f, companion, effect, message));
  EXPECT_FALSE(message.empty());
}

}  // namespace
}  // namespace Gap::Sg::discgen

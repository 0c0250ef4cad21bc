/*
 * Feeds a sorter a small scene by hand and compares the display lists it makes, spelled out as
 * short names, with the state changes and draws expected in each mode. State is pushed and popped
 * on an attribute stack manager while geometry is handed to the sorter, which gathers it into
 * packages; sort then turns the packages into lists. Sorter and manager share that state, so both
 * are reset before a new walk. Further tests drive the same objects with walks of their own to
 * look at package sharing, compounds, separate lists, texture order and distances.
 */
#include "engine/sg/igSorter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/attrs/igAttrDefaultManager.h"
#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igBlendStateAttrs.h"
#include "engine/attrs/igClearAttr.h"
#include "engine/attrs/igCullDepthAttrs.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igGeometryAttr2.h"
#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igAttrStack.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igLightSet.h"
#include "engine/sg/igRenderPackage.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

using namespace Core;
using Names = std::vector<std::string>;

// A pass over a small scene, made by hand as the drawing pass would:
//   light set; texA { G1 (z -10), G2 (z -5), texB + blending { G3 (z -3), G4 (z -8) } }
// Each geometry draws one attribute g1 to g4.
struct SorterScene {
  igAttrStackManager* manager = nullptr;
  igSorter* sorter = nullptr;
  Attrs::igTextureBindAttr* texA = nullptr;
  Attrs::igTextureBindAttr* texB = nullptr;
  Attrs::igBlendStateAttr* blendOn = nullptr;
  igLightSet* lightSet = nullptr;
  // nodes[0] to nodes[3] hold the draws named g1 to g4, so index and name differ by one.
  std::vector<igGeometry*> nodes;
  // The keys are plain addresses without a reference, so a named object must be kept alive
  // elsewhere: a draw by its node, the light by the light set.
  std::map<const igObject*, std::string> names;

  SorterScene() {
    startSgCore();
    manager = createByName<igAttrStackManager>("igAttrStackManager");
    auto* defaults = createByName<Attrs::igAttrDefaultManager>("igGenericAttrDefaultManager");
    auto* capabilities = createByName<Gfx::igCapabilityManager>("igGenericCapabilityManager");
    // The stacks' defaults that get their names at the end of this constructor are read after this
    // call.
    manager->configure(defaults, capabilities);
    defaults->release();
    capabilities->release();
    sorter = createByName<igSorter>("igSorter");
    texA = createByName<Attrs::igTextureBindAttr>("igTextureBindAttr");
    texB = createByName<Attrs::igTextureBindAttr>("igTextureBindAttr");
    blendOn = createByName<Attrs::igBlendStateAttr>("igBlendStateAttr");
    blendOn->setEnabled(true);
    lightSet = createByName<igLightSet>("igLightSet");
    auto* light = createByName<Attrs::igLightAttr>("igLightAttr");
    lightSet->_lights->append(light);
    light->release();
    for (int i = 1; i <= 4; ++i) {
      auto* node = createByName<igGeometry>("igGeometry");
      auto* draw = createByName<Attrs::igGeometryAttr2>("igGeometryAttr2");
      node->_attributes->append(draw);
      draw->release();
      names[draw] = "g" + std::to_string(i);
      nodes.push_back(node);
    }
    names[texA] = "texA";
    names[texB] = "texB";
    names[blendOn] = "blendOn";
    names[light] = "light";
    // These three belong to the sorter, which puts them around blended draws by itself; the walk
    // does not push them.
    names[sorter->_depthWriteDisable] = "depthOff";
    names[sorter->_cullFaceFront] = "cullFront";
    names[sorter->_cullFaceBack] = "cullBack";
    const std::pair<igMetaObject*, const char*> defaultNames[] = {
        {Attrs::igTextureBindAttr::_Meta, "texD"}, {Attrs::igBlendStateAttr::_Meta, "blendD"},
        {Attrs::igClearAttr::_Meta, "clearD"},     {Attrs::igDepthWriteStateAttr::_Meta, "depthD"},
        {Attrs::igCullFaceAttr::_Meta, "cullD"},   {Attrs::igModelViewMatrixAttr::_Meta, "mvD"}};
    // A name ending in D is the default of a stack. It shows up in a list where that stack goes
    // back to its default, such as texD after the last textured draw.
    for (const auto& [meta, name] : defaultNames) names[manager->getAttrStack(meta)->_default] = name;
  }

  ~SorterScene() {
    for (igGeometry* node : nodes) node->release();
    for (igObject* o :
         {static_cast<igObject*>(texA), static_cast<igObject*>(texB), static_cast<igObject*>(blendOn),
          static_cast<igObject*>(lightSet), static_cast<igObject*>(sorter), static_cast<igObject*>(manager)})
      o->release();
  }

  // The mode is set before the resets, and the resets drop what an earlier walk left. The pushes
  // are popped again in reverse order, so sort starts from balanced stacks.
  void walk(int mode, int transparencyDrawMode) {
    sorter->_mode = mode;
    sorter->_transparencyDrawMode = transparencyDrawMode;
    sorter->reset();
    manager->reset();
    sorter->addLightSet(lightSet, manager);
    // Distances are compared squared: G1 to G4 lie at 100, 25, 9 and 64, so near to far is g3, g2,
    // g4, g1.
    const float depths[] = {-10, -5, -3, -8};
    auto add = [&](int i) {
      const Math::igVec3f centre(0, 0, depths[i]);
      sorter->addGeometry(nodes[i], manager, &centre);
    };
    manager->pushAttr(texA);
    add(0);
    add(1);
    manager->pushAttr(texB);
    manager->pushAttr(blendOn);
    add(2);
    add(3);
    manager->popAttr(blendOn);
    manager->popAttr(texB);
    manager->popAttr(texA);
  }

  // What applying the list applies, nested lists expanded, by name.
  void flatten(const Attrs::igDisplayListAttr* list, Names& out) const {
    for (int i = 0; i < list->_contents->getCount(); ++i) {
      igObject* attr = list->_contents->get(i);
      // The sorter nests lists, for example to share one state list between packages. Expanding
      // them compares what is applied and in what order, not how it is grouped.
      if (attr->isOfType(Attrs::igDisplayListAttr::_Meta)) {
        flatten(static_cast<Attrs::igDisplayListAttr*>(attr), out);
        continue;
      }
      auto named = names.find(attr);
      // An attribute without a name becomes a question mark, so an unexpected entry fails the
      // comparison instead of disappearing.
      out.push_back(named == names.end() ? "?" : named->second);
    }
  }
  Names flat(const Attrs::igDisplayListAttr* list) const {
    Names out;
    flatten(list, out);
    return out;
  }
};

// Cuts at single spaces. Empty text gives no names at all, which matches a list without contents;
// two spaces in a row would give an empty name.
Names split(const std::string& text) {
  Names out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find(' ', at);
    out.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}

TEST(igSorterTest, ModesWriteTheStateDifferencesAndDrawsOfEachGroupInItsOrder) {
  struct Case {
    int mode;
    int transparencyDrawMode;
    const char* whole;
    const char* transparent;  // the separate list, when made
  };
  // In the last case the blended pair is drawn far to near, so g4 at 64 comes before g3 at 9. In
  // the 0x12 case the textures alternate because the distances mix the two groups.
  const Case cases[] = {
      // Walk order: the changes since the last flush before each draw.
      {0x0, 0, "mvD light texA g1 g2 texB blendOn g3 g4 blendD texD clearD", ""},
      // One package per state; the closing stream returns to the defaults.
      {0x2, 0, "mvD light texA g1 g2 texB blendOn g3 g4 texD blendD clearD", ""},
      // Near to far: packages share state lists; a stack the next package
      // leaves goes back to its default.
      {0x12, 0, "mvD light texB blendOn g3 texA blendD g2 texB blendOn g4 texA blendD g1 texD clearD", ""},
      // Blended geometry to the separate transparent list, depth writes off,
      // each draw back faces first.
      {0x403, 3, "mvD light texA g1 g2 texD blendD clearD",
       "mvD light depthOff texB blendOn cullFront g3 cullBack g3 cullD cullFront g4 cullBack g4 cullD depthD texD "
       "blendD clearD"},
      // Opaque geometry in walk order, blended far to near after it.
      {0x4, 1, "mvD light texA g1 g2 texD depthOff texB blendOn g4 g3 depthD texD blendD clearD", ""},
  };
  // One scene serves all cases, so a case also shows that the resets removed the packages and
  // lists of the case before.
  SorterScene scene;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode 0x" << std::hex << c.mode);
    scene.walk(c.mode, c.transparencyDrawMode);
    Attrs::igDisplayListAttr* list = scene.sorter->sort(scene.manager);
    // sort hands back the sorter's own list, so the caller has nothing to release.
    ASSERT_EQ(list, scene.sorter->_dlist);
    EXPECT_EQ(scene.flat(list), split(c.whole));
    EXPECT_EQ(scene.flat(scene.sorter->getTransparentDisplayList()), split(c.transparent));
    EXPECT_EQ(scene.flat(scene.sorter->getOpaqueDisplayList()), Names{});
    EXPECT_EQ(scene.flat(scene.sorter->getFirstDisplayList()), Names{});

    // The count covers the top level, where a repeated sort would append; the flattened comparison
    // below covers the nested lists too.
    const int entries = list->_contents->getCount();
    EXPECT_EQ(scene.sorter->sort(scene.manager), list);
    EXPECT_EQ(list->_contents->getCount(), entries) << "a second sort adds nothing";
    EXPECT_EQ(scene.flat(list), split(c.whole));
  }
}

TEST(igSorterTest, PackagesShareDrawsOrStateListsWhileTheStateStaysTheSame) {
  SorterScene scene;
  scene.walk(0x2, 0);
  igRenderPackageList* opaque = scene.sorter->_opaquePackages;
  // G1 and G2 share texA, and G3 and G4 share texB with blending, which makes two packages for
  // four geometries.
  ASSERT_EQ(opaque->getCount(), 2) << "one package draws both geometries of one state";
  auto* first = static_cast<igRenderPackage*>(opaque->get(0));
  EXPECT_EQ(first->_geomAttrs->getCount(), 2);
  EXPECT_EQ(first->_sortingCache, scene.texA) << "the sort key is the bound texture";

  scene.walk(0x12, 0);
  // The pointer taken before the second walk is still good, because the walk refills the same
  // package list. Ordering by distance needs one package per geometry, so there are now four.
  ASSERT_EQ(opaque->getCount(), 4);
  auto package = [&](int i) { return static_cast<igRenderPackage*>(opaque->get(i)); };
  // A package whose state equals that of the one before points at the earlier state list, which is
  // what makes sorted packages cheap to write out.
  EXPECT_EQ(package(1)->_cachedStateAttrs, package(0)->_stateAttrs) << "distances need a package each";
  EXPECT_EQ(package(3)->_cachedStateAttrs, package(2)->_stateAttrs);
  EXPECT_EQ(package(3)->_sortingCache, scene.texB);
  EXPECT_FLOAT_EQ(package(0)->_distance, 100.0f);
  EXPECT_FLOAT_EQ(package(3)->_distance, 64.0f);
  // The two entries are the texture and the blending pushed before G3.
  EXPECT_EQ(package(2)->_stateAttrs->getCount(), 2);
}

TEST(igSorterTest, CompoundDrawsItsMembersTogetherAndOneLeftOpenIsDroppedAtReset) {
  SorterScene scene;
  igSorter* sorter = scene.sorter;
  igAttrStackManager* manager = scene.manager;
  auto add = [&](int i, float z) {
    const Math::igVec3f centre(0, 0, z);
    sorter->addGeometry(scene.nodes[i], manager, &centre);
  };
  sorter->_mode = 0x12;
  sorter->reset();
  manager->reset();
  manager->pushAttr(scene.texA);
  sorter->beginCompound(false, false);
  // Compounds nest: the first endCompound closes this inner one, so G2 still joins the outer
  // compound although its texture differs.
  sorter->beginCompound(false, false);
  add(0, -10);
  sorter->endCompound();
  manager->pushAttr(scene.texB);
  add(1, -1);
  manager->popAttr(scene.texB);
  sorter->endCompound();
  sorter->endCompound();  // unbalanced: ignored
  // G3 lies outside the compound with the same texA. At 25 it sorts ahead of the compound's 100,
  // and since texA is still in force for g1 it is written once. G2 at distance 1 has no say, as
  // the compound goes by its first member.
  add(2, -5);
  manager->popAttr(scene.texA);
  ASSERT_EQ(sorter->_opaquePackages->getCount(), 2);
  auto* compound = static_cast<igRenderPackage*>(sorter->_opaquePackages->get(0));
  EXPECT_EQ(compound->_theMass->getCount(), 2);
  EXPECT_FLOAT_EQ(compound->_distance, 100.0f) << "the first member's";
  EXPECT_EQ(compound->_sortingCache, scene.texA);
  EXPECT_EQ(sorter->_compoundPackage, nullptr);
  // Near to far: G3 (25), then the compound (100) with both its members.
  EXPECT_EQ(scene.flat(sorter->sort(manager)), split("texA g3 g1 texB g2 texD clearD"));

  sorter->reset();
  manager->reset();
  manager->pushAttr(scene.texA);
  sorter->beginCompound(false, false);
  add(0, -10);
  manager->popAttr(scene.texA);
  // No endCompound came before this reset, so the open package has to be thrown away here.
  sorter->reset();
  EXPECT_FALSE(sorter->_isCompoundPackageOpen);
  EXPECT_EQ(sorter->_compoundPackage, nullptr);
  EXPECT_EQ(scene.flat(sorter->sort(manager)), split("clearD")) << "dropped without joining a group";

  // The closing stream returns to the defaults also when the empty
  // package's state list is unset (a sorter read from a file).
  sorter->_emptyRenderPackage->_cachedStateAttrs = nullptr;
  sorter->_mode = 0x2;
  sorter->reset();
  manager->reset();
  manager->pushAttr(scene.texA);
  add(0, -10);
  manager->popAttr(scene.texA);
  EXPECT_EQ(scene.flat(sorter->sort(manager)), split("texA g1 texD clearD"));
}

TEST(igSorterTest, SeparateListsCarryTheirGroupBetweenTheLightsAndTheClosingStream) {
  SorterScene scene;
  igSorter* sorter = scene.sorter;
  igAttrStackManager* manager = scene.manager;
  sorter->_mode = 0x302;
  sorter->reset();
  manager->reset();
  sorter->addLightSet(scene.lightSet, manager);
  manager->pushAttr(scene.texA);
  // The second argument sends this compound to the first packages; G2, added outside it, goes to
  // the opaque ones.
  sorter->beginCompound(false, true);
  sorter->addGeometry(scene.nodes[0], manager);
  sorter->endCompound();
  manager->pushAttr(scene.texB);
  sorter->addGeometry(scene.nodes[1], manager);
  manager->popAttr(scene.texB);
  manager->popAttr(scene.texA);
  EXPECT_EQ(sorter->_firstPackages->getCount(), 1);

  // The whole list has no draws left. The two separate lists each carry the light entries and
  // their own return to the defaults, here just for the stacks they changed.
  EXPECT_EQ(scene.flat(sorter->sort(manager)), split("mvD light clearD"));
  EXPECT_EQ(scene.flat(sorter->getOpaqueDisplayList()), split("mvD light texB g2 texD clearD"));
  EXPECT_EQ(scene.flat(sorter->getFirstDisplayList()), split("mvD light texA g1 texD clearD"));
  EXPECT_EQ(scene.flat(sorter->getTransparentDisplayList()), Names{});
}

TEST(igSorterTest, OpaqueByTextureOrdersByKeyAndKeepsLastFramesOrder) {
  SorterScene scene;
  igSorter* sorter = scene.sorter;
  igAttrStackManager* manager = scene.manager;
  // The sort key is the texture's address, so which texture counts as lower must be found at run
  // time.
  const bool aFirst = scene.texA < scene.texB;
  Attrs::igTextureBindAttr* low = aFirst ? scene.texA : scene.texB;
  Attrs::igTextureBindAttr* high = aFirst ? scene.texB : scene.texA;
  // Frame 0 sorts afresh; frame 1 refines frame 0's order, in which the
  // middle geometry's texture is now the higher one. Equal keys keep no
  // fixed order.
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    Attrs::igTextureBindAttr* middle = frame == 0 ? low : high;
    Attrs::igTextureBindAttr* outer = frame == 0 ? high : low;
    const std::string m = scene.names[middle], o = scene.names[outer];
    // Frame 0 gives the lower texture to G2, which then comes first. Frame 1 gives it to G1 and
    // G3, which moves G2 to the end.
    const Names expected =
        frame == 0 ? split(m + " g2 " + o + " g1 g3 texD clearD") : split(o + " g1 g3 " + m + " g2 texD clearD");
    const Names swapped =
        frame == 0 ? split(m + " g2 " + o + " g3 g1 texD clearD") : split(o + " g3 g1 " + m + " g2 texD clearD");
    sorter->_mode = 0x20;
    sorter->reset();
    manager->reset();
    for (int i = 0; i < 3; ++i) {
      Attrs::igTextureBindAttr* texture = i == 1 ? middle : outer;
      manager->pushAttr(texture);
      sorter->addGeometry(scene.nodes[i], manager);
      manager->popAttr(texture);
    }
    ASSERT_EQ(sorter->_opaquePackages->getCount(), 3);
    const Names drawn = scene.flat(sorter->sort(manager));
    EXPECT_TRUE(drawn == expected || drawn == swapped) << ::testing::PrintToString(drawn);
    // The array lists package indices in drawing order. Package 1 is G2, at place 0 in frame 0 and
    // at place 2 in frame 1.
    const int* order = static_cast<const int*>(sorter->_opaquePackageIndices->getData());
    EXPECT_EQ(order[frame == 0 ? 0 : 2], 1);
  }
}

TEST(igSorterTest, DistanceComesFromTheTopModelViewMatrixAndDrawAttributesDrawWithTheState) {
  SorterScene scene;
  igSorter* sorter = scene.sorter;
  igAttrStackManager* manager = scene.manager;
  auto* moved = createByName<Attrs::igModelViewMatrixAttr>("igModelViewMatrixAttr");
  Math::igMatrix44f translation;
  // The squared length is 9 + 0 + 16 = 25, while the z mode takes 16 from z alone. No centre is
  // passed below, so the distance has to come from this matrix.
  Math::igMatrix44f::makeTranslation(translation, {3, 0, -4});
  moved->setMatrix(translation);
  for (const auto& [distanceMode, expected] :
       {std::pair{DISTANCE_SORT_DEFAULT, 25.0f}, std::pair{DISTANCE_SORT_Z, 16.0f}}) {
    sorter->_mode = 0x12;
    sorter->_distanceMode = distanceMode;
    sorter->reset();
    manager->reset();
    manager->pushAttr(moved);
    sorter->addGeometry(scene.nodes[0], manager);
    manager->popAttr(moved);
    ASSERT_EQ(sorter->_opaquePackages->getCount(), 1);
    EXPECT_FLOAT_EQ(static_cast<igRenderPackage*>(sorter->_opaquePackages->get(0))->_distance, expected);
  }

  auto* draw = createByName<Attrs::igGeometryAttr2>("igGeometryAttr2");
  scene.names[draw] = "draw";
  sorter->_mode = 0;
  sorter->reset();
  manager->reset();
  manager->pushAttr(scene.texA);
  sorter->addDrawAttr(draw, manager);
  manager->popAttr(scene.texA);
  // After the call the sorter's empty geometry has let go of the draw, and the test holds its one
  // reference. The draw must therefore outlive the sort and the flattening, which is why it is
  // released last.
  EXPECT_EQ(sorter->_emptyGeometry->_attributes->getCount(), 0);
  EXPECT_EQ(draw->getRefCount(), 1);
  EXPECT_EQ(scene.flat(sorter->sort(manager)), split("texA draw texD clearD"));
  draw->release();
  moved->release();
}

}  // namespace
}  // namespace Gap::Sg::testing

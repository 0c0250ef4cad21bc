// The generator's scenes: what each holds, and that the IGB file written by
// the engine's writer reads back, through the resource manager as the game
// loads scenes, into a graph of the same nodes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igGeometryAttr2.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/image/igImage.h"
#include "engine/math/igAABox.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igAttrSet.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igLod.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSpecialDoubleList.h"
#include "engine/sg/igStaticGraph.h"
#include "engine/sg/igStoreTransform.h"
#include "engine/sg/igSwitch.h"
#include "engine/sg/igTimeSwitch.h"
#include "engine/sg/igTransform.h"
#include "tests/engine/math/igMathTestCore.h"
#include "tests/tools/discgen/igDiscSceneLoad.h"
#include "tools/discgen/igDiscGeneratedScene.h"
#include "tools/discgen/igDiscReferenceScene.h"
#include "tools/discgen/igDiscShapes.h"
#include "tools/discgen/igDiscWriter.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Sg::discgen {
namespace {

// The math core comes up before the scene graph library. The tests here call this first, since
// they create or load nodes by class right after it.
void start() {
  Math::testing::igStartMathTestCore();
  igSgLibraryInit();
}

// Calls `visit` on every node depth first.
template <class Visit>
void forEachNode(igNode* node, Visit visit) {
  // A null root gives an empty walk, and a null child ends only its own branch.
  if (!node) return;
  visit(node);
  // Leaves stop here. The descent goes through getChild alone, so a graph held in some other
  // field, such as a static graph's _transformGraph, needs a walk of its own.
  if (!node->isOfType(igGroup::getClassMeta())) return;
  auto* group = static_cast<igGroup*>(node);
  // Children are visited whatever a switch's mask or a LOD's ranges would show, and a node hung
  // under two parents is visited once for each.
  for (int i = 0; i < group->getChildCount(); ++i) forEachNode(group->getChild(i), visit);
}

// Every node depth first as "class name children", one line each.
std::vector<std::string> walk(igNode* root) {
  std::vector<std::string> lines;
  forEachNode(root, [&](igNode* node) {
    // A node without a name is written as "-", because a null pointer cannot be appended to a
    // string.
    std::string line = std::string(node->getMeta()->getName()) + " " + (node->getName() ? node->getName() : "-");
    // The child count makes the flat list pin down the tree: lines in depth-first order with their
    // counts can be put back together in one way only. A LOD node named "lod" with three children
    // gives "igLod lod 3".
    if (node->isOfType(igGroup::getClassMeta()))
      line += " " + std::to_string(static_cast<igGroup*>(node)->getChildCount());
    lines.push_back(line);
  });
  return lines;
}

// A box's two corners, min then max.
std::vector<float> corners(float x0, float y0, float z0, float x1, float y1, float z1) {
  return {x0, y0, z0, x1, y1, z1};
}
// Returning a vector lets one EXPECT_EQ compare all six numbers exactly and print both sides when
// they differ.
std::vector<float> corners(const Math::igAABox* box) {
  return corners(box->_min.x, box->_min.y, box->_min.z, box->_max.x, box->_max.y, box->_max.z);
}

// Nodes per class.
std::map<std::string, int> classCounts(const std::vector<std::string>& lines) {
  std::map<std::string, int> counts;
  // The class is the text before the first space, so "igLod lod 3" counts under igLod and spaces
  // in a node's name do no harm. A class seen for the first time starts at 0.
  for (const std::string& line : lines) ++counts[line.substr(0, line.find(' '))];
  return counts;
}

// T's own class goes to the lookup because static_cast checks nothing. T must therefore be named
// explicitly by the caller.
template <class T>
T* findNode(igNode* root, const char* name) {
  return static_cast<T*>(igNode::findNamedNode(root, name, T::getClassMeta()));
}

using testing::loadScene;

// What the reference scene promises, on a built or a read graph.
void expectReferenceContent(igSceneInfo* info) {
  // A failed ASSERT returns from this helper only, not from the test that called it, so a test
  // that goes on to use the scene has to check the pointer again.
  ASSERT_NE(info, nullptr);
  EXPECT_STREQ(info->getName(), kReferenceSceneName);
  igNode* root = info->_sceneGraph;
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(info->findReference(kReferenceSceneName, nullptr), root);

  const std::map<std::string, int> counts = classCounts(walk(root));
  // Comparing whole maps makes an unexpected class fail as well as a missing one. Nodes count
  // under their exact class, not a base class, and the numbers add up to 29 nodes.
  const std::map<std::string, int> kCounts = {
      {"igAttrSet", 2},  {"igBillboard", 2},     {"igGeometry", 16}, {"igGroup", 1},
      {"igLightSet", 1}, {"igLightStateSet", 1}, {"igLod", 1},       {"igStaticGraph", 1},
      {"igSwitch", 1},   {"igTimeSwitch", 1},    {"igTransform", 2},
  };
  EXPECT_EQ(counts, kCounts);

  // Culling bounds: every geometry's box, the outside transform's in its
  // parent's space.
  int bounded = 0;
  forEachNode(root, [&](igNode* node) {
    if (!node->isOfType(igGeometry::getClassMeta())) return;
    // Inside the lambda this leaves only the current visit. The node then stays uncounted, and the
    // total below fails too.
    ASSERT_NE(node->_bound, nullptr) << node->getName();
    EXPECT_TRUE(node->_bound->isOfType(Math::igAABox::getClassMeta()));
    ++bounded;
  });
  EXPECT_EQ(bounded, 16);
  auto* wall = findNode<igGeometry>(root, "wall");
  ASSERT_NE(wall, nullptr);
  const auto* wallBox = static_cast<Math::igAABox*>(wall->_bound);
  // The wall is flat, so its box has no depth: the least and greatest z are both -3.
  EXPECT_EQ(corners(wallBox), corners(-4, -1, -3, 4, 3, -3));
  auto* outside = findNode<igTransform>(root, "outsideView");
  ASSERT_NE(outside, nullptr);
  ASSERT_NE(outside->_bound, nullptr);
  ASSERT_TRUE(outside->_bound->isOfType(Math::igAABox::getClassMeta()));
  // A box 2 units wide centred on x = 500, which shows that the transform's own offset is already
  // in the bound.
  EXPECT_EQ(corners(static_cast<Math::igAABox*>(outside->_bound)), corners(499, -1, -1, 501, 1, 1));

  auto* switcher = findNode<igSwitch>(root, "switch");
  ASSERT_NE(switcher, nullptr);
  EXPECT_TRUE(switcher->_childMask->testBit(0));
  EXPECT_FALSE(switcher->_childMask->testBit(1));

  auto* timed = findNode<igTimeSwitch>(root, "timeSwitch");
  ASSERT_NE(timed, nullptr);
  ASSERT_EQ(timed->_timeList->getCount(), 3);
  // The list's storage is read as raw doubles: 1, 2 and 3, which a double holds exactly, so plain
  // equality is enough.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<double*>(timed->_timeList->getData())[i], i + 1.0);
  EXPECT_EQ(timed->_startTime, 0.0);

  auto* lod = findNode<igLod>(root, "lod");
  ASSERT_NE(lod, nullptr);
  EXPECT_EQ(lod->getChildCount(), 3);
  // One value more than there are children: four limits enclose three ranges.
  EXPECT_EQ(lod->_rangeList->getCount(), 4);

  // The moving part records into the matrix the static graph compiles.
  auto* graph = findNode<igStaticGraph>(root, "staticGraph");
  ASSERT_NE(graph, nullptr);
  ASSERT_NE(graph->_displayListAttr, nullptr);
  EXPECT_EQ(graph->_displayListAttr->_contents->getCount(), graph->_attributes->getCount());
  // Searched from _transformGraph, as the moving part hangs in that graph and not among the
  // children walked above.
  auto* recorder = findNode<igModelViewTransformRecorder>(graph->_transformGraph, "movingPartRecorder");
  ASSERT_NE(recorder, nullptr);
  EXPECT_GE(graph->_attributes->indexOf(recorder->_attr), 0);
  // Only stream geometry draws from the compiled list.
  int streams = 0;
  for (int i = 0; i < graph->_attributes->getCount(); ++i)
    streams += graph->_attributes->get(i)->isOfType(Attrs::igGeometryAttr2::getClassMeta());
  EXPECT_EQ(streams, 1);
  // The pass puts back after the list the state the list changes: the
  // matrix, the texturing and the texture.
  ASSERT_EQ(graph->_dirtyAttrList->getCount(), 3);
  // This must be the very same object, not an equal one. For the read scene it shows that the file
  // kept the sharing between the recorder and the list.
  EXPECT_EQ(graph->_dirtyAttrList->get(0), recorder->_attr);
  auto* moving = findNode<igTransform>(graph->_transformGraph, kMovingPartName);
  ASSERT_NE(moving, nullptr);
  // The part slides from -2 to 2 over ten frames, 0.4 a frame: frame 5 gives -2 + 5 * 0.4 = 0.
  const struct {
    int frame;
    float x;
  } kSlide[] = {{0, -2.0f}, {5, 0.0f}, {10, 2.0f}};
  for (const auto& step : kSlide) {
    // This changes the scene passed in and leaves it at frame 10. On the built scene it runs
    // before the file is written; walk() does not look at matrices, so the later comparison is
    // unaffected.
    ASSERT_TRUE(moveReferenceScene(info, step.frame));
    Math::igVec3f at;
    Math::igMatrix44f::getTranslation(moving->_m, at);
    EXPECT_FLOAT_EQ(at.x, step.x) << step.frame;
  }
  EXPECT_FALSE(moveReferenceScene(nullptr, 0));

  // The checker texture's pixels: 16 x 16, 4-pixel squares.
  auto* textured = findNode<igAttrSet>(root, "textured");
  ASSERT_NE(textured, nullptr);
  ASSERT_EQ(textured->_attributes->getCount(), 3);
  // The attributes are found by position, so their order in the set matters: the texture binding
  // at 1, the lighting switch at 2. The class is checked before any field is read.
  auto* lighting = static_cast<Attrs::igLightingStateAttr*>(textured->_attributes->get(2));
  ASSERT_TRUE(lighting->isOfType(Attrs::igLightingStateAttr::getClassMeta()));
  EXPECT_TRUE(lighting->_enabled);
  auto* bind = static_cast<Attrs::igTextureBindAttr*>(textured->_attributes->get(1));
  ASSERT_TRUE(bind->isOfType(Attrs::igTextureBindAttr::getClassMeta()));
  ASSERT_NE(bind->_texture, nullptr);
  Gfx::igImage* image = bind->_texture->_image;
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->_px, 16u);
  EXPECT_EQ(image->_py, 16u);
  ASSERT_NE(image->_pImage, nullptr);
  const auto* pixels = reinterpret_cast<const uint32_t*>(image->_pImage);
  EXPECT_EQ(pixels[0], rgba(230, 230, 230));
  EXPECT_EQ(pixels[4], rgba(60, 90, 200));
  // Index 68 is row 4, column 4: one square across and one down from the corner, so the light
  // colour returns. Pixel 4 is only one square across and has the other colour.
  EXPECT_EQ(pixels[4 * 16 + 4], rgba(230, 230, 230));
}

// The same content checks run on the built scene and on the one read back; the walks then compare
// the two graphs with each other.
TEST(igDiscScenesTest, ReferenceSceneHoldsEveryNodeKindAndReadsBackAlike) {
  start();
  igSceneInfo* built = buildReferenceScene();
  expectReferenceContent(built);

  int written = 0;
  const std::string bytes = writeInfoBytes(built, &written);
  ASSERT_GT(written, 0);
  igSceneInfo* read = loadScene("reference.igb", bytes);
  expectReferenceContent(read);
  // Needed again here, because the helper's own ASSERT does not stop this test.
  ASSERT_NE(read, nullptr);
  // The loaded graph must be new objects, or the comparison below would only compare the built
  // graph with itself.
  EXPECT_NE(read->_sceneGraph, built->_sceneGraph);
  EXPECT_EQ(walk(read->_sceneGraph), walk(built->_sceneGraph));
  // The walk from the root does not enter _transformGraph, so the compiled graphs are compared
  // separately.
  EXPECT_EQ(walk(findNode<igStaticGraph>(read->_sceneGraph, "staticGraph")->_transformGraph),
            walk(findNode<igStaticGraph>(built->_sceneGraph, "staticGraph")->_transformGraph));
  // Only the built scene is the test's to release; the resource manager keeps the read one.
  built->release();
}

TEST(igDiscScenesTest, GeneratedSceneHasTheNodeAndGeometryCountsAskedFor) {
  start();
  // The small cases stand on both sides of the limits: 11 nodes is the least without geometry and
  // 10 is refused, while one geometry needs 13 and 12 is refused.
  const struct {
    int nodes;
    int geometries;
    bool made;
  } kCases[] = {{1000, 300, true}, {11, 0, true}, {13, 1, true}, {12, 1, false}, {10, 0, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.nodes << " " << c.geometries);
    igSceneInfo* info = buildGeneratedScene(c.nodes, c.geometries);
    ASSERT_EQ(info != nullptr, c.made);
    if (!info) continue;
    const std::vector<std::string> lines = walk(info->_sceneGraph);
    EXPECT_EQ(static_cast<int>(lines.size()), c.nodes);
    // Indexing the map gives 0 for an absent class, which is what the case without geometry
    // expects.
    EXPECT_EQ(classCounts(lines)["igGeometry"], c.geometries);
    info->release();
  }
}

TEST(igDiscScenesTest, TheFolderHoldsEachSceneFileWhichReadsBackAsBuilt) {
  start();
  // mkdtemp writes the unique name over the X's, so this has to be a writable array and not a
  // string literal.
  char pattern[] = "/tmp/koru2-discgen-XXXXXX";
  // The "out" folder does not exist yet inside the new directory, so the writer has to create it.
  const std::string folder = std::string(mkdtemp(pattern)) + "/out";
  std::vector<std::string> written;
  std::string message;
  ASSERT_TRUE(writeSceneFolder(folder, written, message)) << message;
  ASSERT_EQ(written.size(), std::size(kSceneFiles) + kCharacterFileCount);
  // The scene files come first in the written list, so the character's files start at index
  // std::size(kSceneFiles).
  for (int i = 0; i < kCharacterFileCount; ++i)
    EXPECT_EQ(std::filesystem::path(written[std::size(kSceneFiles) + i]).filename(), kCharacterFiles[i]);

  // One entry per scene file, in the order of kSceneFiles, as the loop uses one index for both.
  // The counts must match those the folder writer uses, or the walks differ.
  igSceneInfo* built[] = {buildReferenceScene(), buildGeneratedScene(1000, 300)};
  for (std::size_t i = 0; i < std::size(kSceneFiles); ++i) {
    SCOPED_TRACE(written[i]);
    EXPECT_EQ(std::filesystem::path(written[i]).filename(), kSceneFiles[i]);
    std::ifstream in(written[i], std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. The stream
    // buffer iterators take every byte, white space included.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    igSceneInfo* read = loadScene(kSceneFiles[i], bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(walk(read->_sceneGraph), walk(built[i]->_sceneGraph));
    built[i]->release();
  }
  std::error_code ignored;
  // The parent is the directory mkdtemp made, so "out" goes with it. The error code overload keeps
  // a failed clean-up from throwing.
  std::filesystem::remove_all(std::filesystem::path(folder).parent_path(), ignored);
}

}  // namespace
}  // namespace Gap::Sg::discgen

/*
 * Builds multi-texture shaders from small tables of texture-function modes and checks how
 * buildPasses splits their stages into passes. MultiTexturePasses makes the stage lists and
 * remembers their attributes, so that describe can turn a built pass back into a short string to
 * compare with the table. The second test draws the first case through a real traversal instead: a
 * capability manager logs what it is asked, and a node callback logs the blend state at each child
 * visit. Both logs are file-wide vectors, so they are cleared before that traversal begins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/attrs/igAlphaStateAttr.h"
#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igBlendFunctionAttr.h"
#include "engine/attrs/igBlendStateAttrs.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igTextureFunctionAttrs.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/attrs/igTextureStageAttrs.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/gfx/igGfxEnums.h"
#include "engine/gfx/image/igImage.h"
#include "engine/sg/igAttrStack.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igMultiTextureShader.h"
#include "engine/sg/igSorter.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {

// A device of two texture units that keeps the capabilities it is asked for.
class AskedUnitCapabilities : public Gfx::igCapabilityManager {
  IG_DECLARE_META(AskedUnitCapabilities)

 public:
  int getCapability(int capability) override;
};
IG_DEFINE_META(AskedUnitCapabilities, Gfx::igCapabilityManager)

namespace {

// Filled by getCapability in call order. It lives outside the manager because the test creates
// that object by name and holds it only through its base class.
std::vector<int> askedCapabilities;

using Attrs::igAttr;
using Attrs::igAttrList;

// Both markers are negative, so they can share a modes vector with the real modes used here, which
// start at 0. Only kNoFunc skips the texture function; a kShort stage still gets one, with -1 as
// its mode.
constexpr int kShort = -1;   // a stage list of three attributes
constexpr int kNoFunc = -2;  // four attributes, none a texture function first

// A shader whose stage lists have the given texture-function modes; stage
// `alphaStage` binds a texture with four components.
struct PassCase {
  const char* name;
  // One entry per stage, in stage order: a function mode, kShort or kNoFunc.
  std::vector<int> modes;
  int units;
  // The text describe must give for each pass, in pass order; empty when no pass may be built.
  std::vector<std::string> passes;
  // The default of -1 equals no stage index, so no stage gets a texture.
  int alphaStage = -1;
};

// Owns one reference to the shader. The pointers in `stages` hold none: they stay good only as
// long as the shader's stage lists keep the attributes, so describe may not be used after the
// shader is gone.
class MultiTexturePasses {
 public:
  explicit MultiTexturePasses(const PassCase& c) {
    shader = igMultiTextureShader::instantiateFromPool(nullptr);
    for (size_t i = 0; i < c.modes.size(); ++i) {
      igAttrList* stage = igAttrList::instantiateFromPool(nullptr);
      std::vector<igAttr*> made;
      if (c.modes[i] == kNoFunc) {
        // A kNoFunc stage still ends up with four attributes; only the kind of the first one is
        // wrong.
        made.push_back(Attrs::igTextureStateAttr::instantiateFromPool(nullptr));
      } else {
        auto* function = Attrs::igTextureFunctionAttr::instantiateFromPool(nullptr);
        function->_mode = static_cast<Gfx::TEXTURE_FUNCTION_PSP>(c.modes[i]);
        made.push_back(function);
      }
      made.push_back(Attrs::igTextureMatrixAttr::instantiateFromPool(nullptr));
      auto* bind = Attrs::igTextureBindAttr::instantiateFromPool(nullptr);
      if (static_cast<int>(i) == c.alphaStage) {
        Attrs::igTextureAttr* texture = alphaTexture();
        bind->setTexture(texture);
        texture->release();
      }
      made.push_back(bind);
      // Leaving out this fourth attribute is what makes a kShort stage too short.
      if (c.modes[i] != kShort) made.push_back(Attrs::igTextureStateAttr::instantiateFromPool(nullptr));
      for (igAttr* attribute : made) {
        stage->append(attribute);
        // The list keeps the attribute from here on, so the creation reference is dropped; the
        // same goes for the stage list below.
        attribute->release();
      }
      stages.push_back(made);
      shader->_attrLists->append(stage);
      stage->release();
    }
    // Set by hand because the first test calls buildPasses directly, with no traversal that could
    // ask a device.
    shader->_numTextureStages = static_cast<uint16_t>(c.units);
  }
  ~MultiTexturePasses() { shader->release(); }

  // The caller gets the creation reference and must release it once the texture is bound.
  static Attrs::igTextureAttr* alphaTexture() {
    auto* texture = Attrs::igTextureAttr::instantiateFromPool(nullptr);
    auto* image = Gfx::igImage::instantiateFromPool(nullptr);
    image->_pz = 4;
    texture->_imageCount = 1;
    texture->setImage(image, 0);
    image->release();
    return texture;
  }

  // One word per attribute: the pass's own ones by kind, a run of a stage's
  // attributes as s<stage>@<unit> (s<stage>-@<unit> without its function).
  std::string describe(igAttrList* pass) {
    std::string text;
    // The loop head does not advance `i`: a stage's run moves it by the length of the run, any
    // other attribute by one.
    for (int i = 0; i < pass->getCount();) {
      auto* attribute = static_cast<igAttr*>(pass->get(i));
      std::string word;
      int stageIndex = -1, position = -1;
      // Stage attributes are found by address, not by class. A pass can hold a texture function of
      // its own, which by class alone would look like the first attribute of a stage.
      for (size_t s = 0; s < stages.size(); ++s)
        for (size_t k = 0; k < stages[s].size(); ++k)
          if (stages[s][k] == attribute) stageIndex = static_cast<int>(s), position = static_cast<int>(k);
      if (stageIndex >= 0) {
        const int from = position;
        // The first comparison holds, since the search above found this very attribute, so `i`
        // moves at least once and the outer loop ends.
        while (position < static_cast<int>(stages[stageIndex].size()) && i < pass->getCount() &&
               pass->get(i) == stages[stageIndex][position]) {
          // The word shows only the unit of the run's first attribute, so the others must agree
          // with it.
          EXPECT_EQ(stages[stageIndex][position]->_cachedUnitID, attribute->_cachedUnitID);
          ++i, ++position;
        }
        // A run that starts at position 0 includes the stage's function. In "f0@0 s2-@0" the pass
        // brings its own function 0, and stage 2 follows from its matrix on, at position 1.
        word =
            "s" + std::to_string(stageIndex) + (from == 0 ? "" : "-") + "@" + std::to_string(attribute->_cachedUnitID);
      } else {
        // Both kinds of function start with "f": a blend function has a slash, as in f1/1, and a
        // texture function has its unit, as in f0@0.
        ++i;
        if (attribute->isOfType(Attrs::igBlendStateAttr::getClassMeta()))
          word = static_cast<Attrs::igBlendStateAttr*>(attribute)->_enabled ? "blend" : "noblend";
        else if (attribute->isOfType(Attrs::igBlendFunctionAttr::getClassMeta()))
          word = "f" + std::to_string(static_cast<Attrs::igBlendFunctionAttr*>(attribute)->_src) + "/" +
                 std::to_string(static_cast<Attrs::igBlendFunctionAttr*>(attribute)->_dst);
        else if (attribute->isOfType(Attrs::igAlphaStateAttr::getClassMeta()))
          word = static_cast<Attrs::igAlphaStateAttr*>(attribute)->_enabled ? "alpha" : "noalpha";
        else if (attribute->isOfType(Attrs::igTextureFunctionAttr::getClassMeta()))
          word = "f" + std::to_string(static_cast<Attrs::igTextureFunctionAttr*>(attribute)->_mode) + "@" +
                 std::to_string(attribute->_cachedUnitID);
        else
          word = "?";
      }
      text += (text.empty() ? "" : " ") + word;
    }
    return text;
  }

  igMultiTextureShader* shader;
  std::vector<std::vector<igAttr*>> stages;
};

// Blend functions: 1/1 adds, 6/0 multiplies with the destination, 4/5 mixes
// by source alpha. A stage of function 0 replaces what lies below it.
const PassCase kCases[] = {
    {"ModulateAddAddOnTwoUnits", {1, 2, 2}, 2, {"noblend noalpha s0@0 s1@1", "blend f1/1 noalpha f0@0 s2-@0"}},
    {"LaterReplaceDropsStageZero", {1, 0, 2}, 2, {"noblend noalpha s1@0 s2@1"}},
    {"AllStagesOnThreeUnits", {1, 2, 2}, 3, {"noblend noalpha s0@0 s1@1 s2@2"}},
    {"OneUnitOnePassPerStage",
     {0, 2, 1},
     1,
     {"noblend noalpha s0@0", "blend f1/1 noalpha f0@0 s1-@0", "blend f6/0 noalpha f0@0 s2-@0"}},
    {"SameBlendJoinsThePass",
     {0, 0, 2, 2, 2, 1},
     2,
     {"noblend noalpha s1@0 s2@1", "blend f1/1 noalpha f0@0 s3-@0 s4@1", "blend f6/0 noalpha f0@0 s5-@0"}},
    {"SourceAlphaBlendNeverJoins",
     {0, 11, 11, 11},
     2,
     {"noblend noalpha s0@0 s1@1", "blend f4/5 noalpha f0@0 s2-@0", "blend f4/5 noalpha f0@0 s3-@0"}},
    {"AlphaTextureBlendsPassZero", {0}, 1, {"blend f4/5 noalpha s0@0"}, 0},
    {"MalformedStagesSelectNothing", {1, kShort, kNoFunc, 2}, 2, {"noblend noalpha s0@0 s3@1"}},
    {"OnlyMalformedStagesNoPass", {kShort, kNoFunc}, 2, {}},
};

// Takes each row through a build. In SameBlendJoinsThePass, stage 1 replaces stage 0, so stages 1
// and 2 fill the two units of pass 0. Stage 3 opens an adding pass, stage 4 adds too and takes its
// second unit, and stage 5 multiplies, so it needs a third pass.
TEST(igMultiTextureShaderTest, BuildPassesSplitsStagesByUnitsAndBlend) {
  startSgCore();
  for (const PassCase& c : kCases) {
    SCOPED_TRACE(c.name);
    MultiTexturePasses built(c);
    built.shader->buildPasses();
    EXPECT_TRUE(built.shader->_isOptimized);
    // This counts the stage lists given, not the passes built: 3 in the first row, where two
    // passes come out, and 2 in the last, where none does.
    EXPECT_EQ(built.shader->_numTotalPasses, c.modes.size());
    std::vector<std::string> passes;
    for (int p = 0; p < built.shader->_platformAttrLists->getCount(); ++p)
      passes.push_back(built.describe(static_cast<igAttrList*>(built.shader->_platformAttrLists->get(p))));
    EXPECT_EQ(passes, c.passes);
    // A rebuild starts over.
    built.shader->buildPasses();
    // Had the second build appended to the first, the first row would have four passes here
    // instead of two.
    EXPECT_EQ(built.shader->_platformAttrLists->getCount(), static_cast<int>(c.passes.size()));
  }
}

// The blend state in force at each visit of the shader's child.
std::vector<bool> blendAtVisits;

// Lets the traversal go on into the shader and records only what lies below it. The cast is
// unchecked, so this may be installed only on an igCommonTraversal.
int recordChildVisit(igTraversal* traversal, igNode* node) {
  if (node->isOfType(igMultiTextureShader::getClassMeta())) return igTraversal::kContinue;
  auto* pass = static_cast<igCommonTraversal*>(traversal);
  auto* blend = static_cast<Attrs::igBlendStateAttr*>(
      pass->_attrStack->getAttrStack(Attrs::igBlendStateAttr::getClassMeta())->getCurrent());
  // With no current blend attribute on the stack, the visit counts as unblended.
  blendAtVisits.push_back(blend && blend->_enabled);
  return igTraversal::kStopSiblings;  // the child itself is not drawn
}

TEST(igMultiTextureShaderTest, TheFirstDrawAsksTheDeviceForItsUnitsAndDrawsTheChildrenOncePerPass) {
  startSgCore();
  // The class must be registered before createByName can find it by its name below.
  AskedUnitCapabilities::registerClass();
  MultiTexturePasses built(kCases[0]);  // modes 1, 2, 2: two passes on two units
  // A wrong count on purpose. Three units already hold all three stages in one pass, as
  // AllStagesOnThreeUnits shows, so a draw that kept the 7 would not give the two passes expected.
  built.shader->_numTextureStages = 7;
  igNode* child = igNode::instantiateFromPool(nullptr);
  built.shader->appendChild(child);
  child->release();
  auto* pass = createByName<igCommonTraversal>("igCommonTraversal");
  pass->setVisualContext(nullptr);
  // The field is a plain pointer: the old manager is released before it is overwritten, and the
  // creation reference of the new one passes to the traversal.
  Core::igObject::releaseIfSet(pass->_capabilityManager);
  pass->_capabilityManager = createByName<Gfx::igCapabilityManager>("AskedUnitCapabilities");
  pass->_nodeSelectProcEnabled = true;
  pass->_nodeSelectProc = &recordChildVisit;
  // Cleared before reset and begin, so a question asked during those calls would be counted too.
  askedCapabilities.clear();
  blendAtVisits.clear();
  pass->reset();
  pass->begin(nullptr);

  EXPECT_EQ(pass->traverseNode(built.shader), 0);
  EXPECT_EQ(askedCapabilities, std::vector<int>{Gfx::IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES});
  EXPECT_EQ(built.shader->_numTextureStages, 2);
  EXPECT_TRUE(built.shader->_isOptimized);
  std::vector<std::string> passes;
  for (int p = 0; p < built.shader->_platformAttrLists->getCount(); ++p)
    passes.push_back(built.describe(static_cast<igAttrList*>(built.shader->_platformAttrLists->get(p))));
  EXPECT_EQ(passes, kCases[0].passes);
  EXPECT_EQ(blendAtVisits, (std::vector<bool>{false, true})) << "pass 0 draws unblended, pass 1 adds";
  EXPECT_EQ(pass->_sorter->_compoundPackageNestCount, 0) << "the package is closed";

  // Later draws keep the passes built.
  EXPECT_EQ(pass->traverseNode(built.shader), 0);
  // Still the one question of the first draw, while the visits grow from 2 to 4: two draws of two
  // passes each.
  EXPECT_EQ(askedCapabilities.size(), 1u);
  EXPECT_EQ(built.shader->_platformAttrLists->getCount(), 2);
  EXPECT_EQ(blendAtVisits.size(), 4u);
  pass->end(nullptr);
  pass->reset();
  pass->release();
}

}  // namespace

// Answers 2 for texture stages and 7 for the rest, the same 7 the test presets, so asking for the
// wrong capability cannot pass as the right count.
int AskedUnitCapabilities::getCapability(int capability) {
  askedCapabilities.push_back(capability);
  return capability == Gfx::IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES ? 2 : 7;
}

}  // namespace Gap::Sg::testing

// An ini shader factory builds interpreted shaders from its description:
// passes, objects from object sections, fields from ".value",
// ".userValue", ".file" and ".function", pumps bound to user values, the
// processor bound to the objects the passes push; any failure gives the
// single empty pass.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/attrs/igAlphaFunctionAttr.h"
#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igDirectoryList.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igResource.h"
#include "engine/core/object/igBitMask.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/gfx/igGfxEnums.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igSorter.h"
#include "engine/sg/igTextureTransformMovieProcessor.h"
#include "engine/utils/igDataPump.h"
#include "engine/utils/igDataPumpInterface.h"
#include "tests/engine/sg/igIniShaderTestSupport.h"
#include "tools/fuzz/iniShaderHarness.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Sg::testing {

namespace {

// Null when there is no shader info. The cast is unchecked and relies on "Gloss" being an ini
// factory. The tests use the result as borrowed and do not release it.
igIniShaderFactory* glossFactory() {
  igShaderInfo* info = igShaderInfo::getShaderInfo();
  return info ? static_cast<igIniShaderFactory*>(info->findFactory("Gloss")) : nullptr;
}

// Reads the lists that a build left in the shader data, so the shader must have been configured or
// created first. The list is borrowed from the shader.
Attrs::igAttrList* pushList(igSimpleShader* shader, int pass) {
  return static_cast<Attrs::igAttrList*>(shader->_shaderData->_attrPushLists->get(pass));
}

Attrs::igAttrList* popList(igSimpleShader* shader, int pass) {
  return static_cast<Attrs::igAttrList*>(shader->_shaderData->_attrPopLists->get(pass));
}

// Makes the capability object whose stage count the configuration is tested against. The class is
// registered before its meta object is used to create the instance. The caller owns the reference
// and must release it or hand it on.
inishaderharness::StageCount* capabilities(int stages) {
  inishaderharness::StageCount::registerClass();
  auto* made = static_cast<inishaderharness::StageCount*>(
      Core::igMetaObject::createInstance(inishaderharness::StageCount::getClassMeta()));
  made->stages = stages;
  return made;
}

// Each case sets the user values, configures a new shader with a given stage count, and then
// follows the built lists, processor and child lists pass by pass.
TEST(igIniShaderInterpreterTest, TheConfigurationPicksTheTwoPassImplementationByUserValueAndStageCount) {
  ShaderFiles files("gloss.ini");
  igIniShaderFactory* factory = glossFactory();
  ASSERT_NE(factory, nullptr);
  struct Case {
    const char* name;
    int passesWanted;
    int stages;
    int passes;
  };
  // Both conditions must hold for the second pass: passes = 2 with 1 stage gives 2, while passes =
  // 1 with 1 stage, or passes = 2 with 2 stages, gives 1.
  const Case cases[] = {
      {"two passes on one stage", 2, 1, 2},
      {"one pass asked for", 1, 1, 1},
      {"two stages", 2, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new shader for each case keeps user values and built passes of the case before out of this
    // one.
    igInterpretedShader* shader = interpretedShader(factory);
    setUserValue<Utils::igIntObject>(shader, "passes", c.passesWanted);
    setUserValue<Utils::igFloatObject>(shader, "glossiness", 0.25f);
    inishaderharness::StageCount* context = capabilities(c.stages);
    // The user values have to be in place by now, since this call picks the implementation from
    // them. The assertion matters because the checks below index into the passes it builds.
    ASSERT_TRUE(shader->configure(context));
    ASSERT_EQ(shader->_shaderData->getPassCount(), c.passes);
    // The mask holds one bit for each built pass, and each of those bits starts out set.
    EXPECT_EQ(shader->_passMask->_bitCount, static_cast<unsigned int>(c.passes));
    for (int pass = 0; pass < c.passes; ++pass) EXPECT_TRUE(shader->isPassEnabled(pass));

    Attrs::igAttrList* base = pushList(shader, 0);
    ASSERT_EQ(base->getCount(), 1);
    EXPECT_EQ(popList(shader, 0), base) << "\"attrs\" is pushed and popped";
    auto* bind = static_cast<Attrs::igTextureBindAttr*>(base->get(0));
    // The cast above checks nothing, so the exact class is asserted before a field of the
    // attribute is read.
    ASSERT_EQ(bind->getMeta(), Attrs::igTextureBindAttr::getClassMeta());
    ASSERT_NE(bind->_texture, nullptr);
    EXPECT_EQ(bind->_texture->_magFilter, Gfx::IG_GFX_TEXTURE_FILTER_LINEAR) << "an enumerator by name";
    EXPECT_EQ(shader->_shaderData->_childLists->get(0), nullptr) << "the shader's children";
    // With one pass the shader keeps the plain processor and needs no render package. The
    // comparison is on the exact class, so a derived processor would fail it.
    if (c.passes == 1) {
      EXPECT_EQ(shader->_processor->getMeta(), igShaderProcessor::getClassMeta());
      EXPECT_FALSE(shader->getUseRenderPackage());
    } else {
      // Pass 1 holds the texture matrix at index 0 and the alpha function at index 1. Push and pop
      // are compared entry by entry, which holds whether or not they are the same list.
      Attrs::igAttrList* push = pushList(shader, 1);
      Attrs::igAttrList* pop = popList(shader, 1);
      ASSERT_EQ(push->getCount(), 2);
      ASSERT_EQ(pop->getCount(), 2);
      for (int i = 0; i < 2; ++i) EXPECT_EQ(push->get(i), pop->get(i)) << "shared objects in both lists";
      auto* alpha = static_cast<Attrs::igAlphaFunctionAttr*>(push->get(1));
      EXPECT_FLOAT_EQ(alpha->_refValue, 0.25f) << "a user value";
      ASSERT_EQ(shader->_processor->getMeta(), igTextureTransformMovieProcessor::getClassMeta());
      auto* movie = static_cast<igTextureTransformMovieProcessor*>(shader->_processor);
      EXPECT_EQ(movie->_currentTextureMatrix, push->get(0)) << "the processor drives the pushed matrix";
      EXPECT_EQ(movie->_cellCountX, 2);
      EXPECT_EQ(shader->_shaderData->_childLists->get(1), shader->_childList) << "\"shader_childList\"";
      EXPECT_TRUE(shader->getUseRenderPackage());
    }
    context->release();
    shader->release();
  }
}

// Configures two shaders of one factory and compares what their first passes hold: the binding is
// built anew for each shader, while the texture it points to comes from the factory's cache.
TEST(igIniShaderInterpreterTest, ConstObjectsAreSharedByTheShadersOfOneFactory) {
  ShaderFiles files("gloss.ini");
  igIniShaderFactory* factory = glossFactory();
  ASSERT_NE(factory, nullptr);
  igInterpretedShader* shaders[2] = {interpretedShader(factory), interpretedShader(factory)};
  // No user values and no capabilities are given here. Configuration still succeeds, and only pass
  // 0, which each implementation of the description has, is looked at.
  for (igInterpretedShader* shader : shaders) ASSERT_TRUE(shader->configure(nullptr));
  auto* first = static_cast<Attrs::igTextureBindAttr*>(pushList(shaders[0], 0)->get(0));
  auto* second = static_cast<Attrs::igTextureBindAttr*>(pushList(shaders[1], 0)->get(0));
  EXPECT_NE(first, second) << "\"const\" false: one per shader";
  EXPECT_EQ(first->_texture, second->_texture) << "the texture is shared";
  // The cache is keyed by the name of the object's section, so the shared texture is found under
  // "sharedTexture".
  EXPECT_EQ(factory->_cachedObjects->find("sharedTexture"), first->_texture);
  for (igInterpretedShader* shader : shaders) shader->release();
}

// Follows a pump from the shader's user values to the driver that configuration builds for it, and
// checks the driver's source, target object and target field.
TEST(igIniShaderInterpreterTest, AUserValueWithAPumpGetsTheFieldDrivenEveryFrame) {
  ShaderFiles files("gloss.ini");
  igInterpretedShader* shader = interpretedShader(glossFactory());
  setUserValue<Utils::igIntObject>(shader, "passes", 2);
  setUserValue<Utils::igFloatObject>(shader, "glossiness", 0.5f);
  auto* pump = Utils::igDataPumpFloatLinearInterface::instantiateFromPool(nullptr);
  // The pump sits in the same map as the user value, under the value's name with "_dataPump"
  // added: "glossiness" pairs with "glossiness_dataPump". It must be added before configure, which
  // reads the map.
  dataOf(shader)->_objectMappings->add("glossiness_dataPump", pump);
  inishaderharness::StageCount* context = capabilities(1);
  ASSERT_TRUE(shader->configure(context));
  Utils::igDataPumpInfo* pumps = shader->_shaderData->_dataPumps;
  ASSERT_NE(pumps, nullptr);
  // Two user values were set but only "glossiness" has a pump beside it, so exactly one driver is
  // expected.
  ASSERT_EQ(pumps->getDataPumpList()->getCount(), 1);
  Utils::igDataPump* driver = pumps->getDataPumpList()->getPump(0);
  EXPECT_EQ(driver->_dpi, pump);
  // The target is the very alpha function that pass 1 pushes, so a new reference value reaches
  // drawing without the shader being built again.
  EXPECT_EQ(driver->_destObj, pushList(shader, 1)->get(1));
  EXPECT_STREQ(driver->_destMetaFieldName.getString(), "_refValue");
  EXPECT_NE(shader->_dataPumpManager, nullptr) << "configuration made the pump manager";
  pump->release();
  context->release();
  shader->release();
}

// The drawing pass over an interpreted shader with one geometry child.
class igIniShaderDrawingTest : public ::testing::Test {};

// Runs the common traversal over the shader, flattens the display list it produced, and compares
// the order of the entries with the expected drawing order.
TEST_F(igIniShaderDrawingTest, TheTwoPassShaderDrawsItsPassesIntoTheDisplayList) {
  ShaderFiles files("gloss.ini");
  igInterpretedShader* shader = interpretedShader(glossFactory());
  // This test never calls configure itself. The traversal does so from apply, so the user values
  // must be set before that.
  setUserValue<Utils::igIntObject>(shader, "passes", 2);
  setUserValue<Utils::igFloatObject>(shader, "glossiness", 0.25f);
  auto* geometry = createByName<igGeometry>("igGeometry");
  // Stands for the geometry's draw attribute.
  auto* draw = Attrs::igModelViewMatrixAttr::instantiateFromPool(nullptr);
  geometry->appendAttr(draw);
  shader->appendChild(geometry);
  auto* pass = createByName<igCommonTraversal>("igCommonTraversal");
  pass->setVisualContext(nullptr);
  pass->reset();
  inishaderharness::StageCount* context = capabilities(1);
  // The pass takes the manager over with its reference.
  Core::igObject::releaseIfSet(pass->_capabilityManager);
  pass->_capabilityManager = context;
  pass->apply(shader);
  ASSERT_EQ(shader->_shaderData->getPassCount(), 2) << "configured by the pass with its capabilities";

  // Built after apply, because the push lists have no passes to read until the traversal has
  // configured the shader. Naming by address also tells the geometry's igModelViewMatrixAttr apart
  // from the ones the traversal adds, which are listed by class.
  std::map<Core::igObject*, std::string> names = {
      {pushList(shader, 0)->get(0), "bind"},
      {pushList(shader, 1)->get(0), "matrix"},
      {pushList(shader, 1)->get(1), "alpha"},
      {draw, "draw"},
  };
  std::vector<std::string> listed;
  // A std::function rather than a plain lambda, so that the body can call itself by name.
  std::function<void(Attrs::igDisplayListAttr*)> flatten = [&](Attrs::igDisplayListAttr* list) {
    for (int i = 0; i < list->_contents->getCount(); ++i) {
      Core::igObject* attr = list->_contents->get(i);
      // A nested list is replaced by its contents at the point where it stands, which keeps the
      // result in drawing order however deeply the lists are nested.
      if (attr->isOfType(Attrs::igDisplayListAttr::getClassMeta())) {
        flatten(static_cast<Attrs::igDisplayListAttr*>(attr));
        continue;
      }
      auto named = names.find(attr);
      listed.push_back(named != names.end() ? named->second : attr->getMeta()->getName());
    }
  };
  Attrs::igDisplayListAttr* whole = pass->getDisplayList(igCommonTraversal::kDisplayListWhole);
  ASSERT_NE(whole, nullptr);
  flatten(whole);
  // The pass's opening state, pass 0 (its binding), pass 1 (the matrix and
  // alpha test it pushes, pass 0's binding back to its default), and the
  // closing stream back to the defaults. Unnamed entries by class.
  const std::vector<std::string> expected = {
      "igModelViewMatrixAttr",
      "igTimeAttr",
      "igViewMatrixHintAttr",  // opening
      "bind",
      "draw",  // pass 0
      "matrix",
      "alpha",
      "igTextureBindAttr",
      "draw",  // pass 1
      "igModelViewMatrixAttr",
      "igTimeAttr",
      "igViewMatrixHintAttr",
      "igTextureMatrixAttr",
      "igAlphaFunctionAttr",
      "igClearAttr",  // closing
  };
  EXPECT_EQ(listed, expected);

  pass->release();
  draw->release();
  geometry->release();
  shader->release();
}

// --- Edge cases, each an implementation of its own ----------------------------------------

struct EdgeCase {
  const char* name;
  const char* sections;  // after "[impl]\npasses = p\n"
  int built;             // createShader's answer
  // Runs after createShader and before configure, so it sees the result of the direct build. It
  // may be empty where the answer alone is the expectation.
  std::function<void(igSimpleShader*)> check;
};

// The start of every case implementation: its own interface and the
// implementation section "impl" with the one pass "p".
constexpr const char* kCaseStart =
    "[Interface]\nsection = Case\n[Case]\nattrs = a\na.type = int\n[configuration]\nimplementation = impl\n"
    "[impl]\npasses = p\n";

// A new factory (caller's reference) that loaded the case text as "case.ini",
// caching nothing; null when it did not load.
igIniShaderFactory* caseFactory(const ShaderFiles& files, const std::string& text) {
  files.write("case.ini", text);
  igIniShaderFactory* factory = igIniShaderFactory::instantiateFromPool(nullptr);
  // Set before the load, so that the load itself already runs without caching. This matters
  // because each case writes different text under the same file name.
  factory->_fileCachingMode = igShaderFactory::NO_CACHING;
  // Only an answer of 1 counts as loaded. On anything else the new reference is dropped here, so a
  // caller that gets null has nothing to release.
  if (factory->loadImplementation("case.ini") == 1) return factory;
  factory->release();
  return nullptr;
}

// Tells a missing list (-1) from an empty one (0). The cases rely on this: 0 means the pass was
// built but its object was left out.
int pushCount(igSimpleShader* shader) { return pushList(shader, 0) ? pushList(shader, 0)->getCount() : -1; }

// Failures come at two levels. An object that cannot be made is left out while its pass still
// builds, so the answer is 1 and the push count 0. A fault in the pass lists, the pass section or
// the processor fails the whole build: the answer is 0 and the shader gets the single empty pass.
// The names f and i stand for the user values 0.5 and 3 that the test sets.
const EdgeCase kEdgeCases[] = {
    {"both .value and .userValue",
     "[p]\nattrs = x\n[x]\ntype = igAlphaFunctionAttr\nfields = _refValue\n"
     "_refValue.value = 0.5\n_refValue.userValue = f\n",
     1, [](igSimpleShader* s) { EXPECT_EQ(pushCount(s), 0) << "the object failed"; }},
    {"no value key", "[p]\nattrs = x\n[x]\ntype = igAlphaFunctionAttr\nfields = _refValue\n", 1,
     [](igSimpleShader* s) { EXPECT_EQ(pushCount(s), 0); }},
    {"a field the class lacks", "[p]\nattrs = x\n[x]\ntype = igAlphaFunctionAttr\nfields = _nothing\n", 1,
     [](igSimpleShader* s) { EXPECT_EQ(pushCount(s), 0); }},
    {"push without pop", "[p]\npushAttrs = x\n[x]\ntype = igAlphaFunctionAttr\n", 0,
     [](igSimpleShader* s) {
       ASSERT_EQ(s->_shaderData->getPassCount(), 1);
       EXPECT_EQ(pushCount(s), 0) << "one empty pass";
       // The empty pass uses one list for both pushing and popping.
       EXPECT_EQ(pushList(s, 0), popList(s, 0));
     }},
    {"no pass section", "", 0, [](igSimpleShader* s) { EXPECT_EQ(s->_shaderData->getPassCount(), 1); }},
    {"a null item is left out of a pass list", "[p]\nattrs = n, x\n[n]\ntype = null\n[x]\ntype = igAlphaFunctionAttr\n",
     1, [](igSimpleShader* s) { EXPECT_EQ(pushCount(s), 1); }},
    {"user values by kind",
     "[p]\nattrs = x\n[x]\ntype = igAlphaFunctionAttr\nfields = _refValue, _func\n_refValue.userValue = f\n"
     "_func.userValue = i\n",
     1,
     [](igSimpleShader* s) {
       ASSERT_EQ(pushCount(s), 1);
       auto* alpha = static_cast<Attrs::igAlphaFunctionAttr*>(pushList(s, 0)->get(0));
       EXPECT_FLOAT_EQ(alpha->_refValue, 0.5f) << "a float on a float field";
       // Compared as a number, since the point is that the integer 3 from user value i arrives
       // unchanged in the enumeration field.
       EXPECT_EQ(static_cast<int>(alpha->_func), 3) << "an int on an enumeration field";
     }},
    {"a float user value on an int field",
     "[p]\nattrs = x\n[x]\ntype = igTextureBindAttr\nfields = _unitID\n_unitID.userValue = f\n", 1,
     [](igSimpleShader* s) { EXPECT_EQ(pushCount(s), 0); }},
    {"an unknown user value",
     "[p]\nattrs = x\n[x]\ntype = igAlphaFunctionAttr\nfields = _refValue\n"
     "_refValue.userValue = none\n",
     1, [](igSimpleShader* s) { EXPECT_EQ(pushCount(s), 0); }},
    {"a section naming itself",
     "[p]\nattrs = x\n[x]\ntype = igTextureBindAttr\nfields = _texture\n_texture.value = x\n", 1,
     [](igSimpleShader* s) { EXPECT_EQ(pushCount(s), 0); }},
    {"a ring of two sections",
     "[p]\nattrs = x\nchildNodes = g1\n[x]\ntype = igAlphaFunctionAttr\n[g1]\ntype = igGroup\nfields = _childList\n"
     "_childList.value = g2\n[g2]\ntype = igGroup\nfields = _childList\n_childList.value = g1\n",
     1,
     [](igSimpleShader* s) {
       // g1 needs g2 and g2 needs g1 again, so neither can be finished. The pass still gets its
       // child list, only with no entry in it.
       auto* children = static_cast<igNodeList*>(s->_shaderData->_childLists->get(0));
       ASSERT_NE(children, nullptr);
       EXPECT_EQ(children->getCount(), 0) << "the ring made nothing";
     }},
    {"an object list field grows its own list",
     "[p]\nattrs = x\nchildNodes = g\n[x]\ntype = igAlphaFunctionAttr\n[g]\ntype = igGroup\nfields = _childList\n"
     "_childList.value = a, b, c\n[a]\ntype = igNode\n[b]\ntype = igNode\n[c]\ntype = igNode\n",
     1,
     [](igSimpleShader* s) {
       auto* children = static_cast<igNodeList*>(s->_shaderData->_childLists->get(0));
       // Only g is a child of the pass. The nodes a, b and c belong to the group's own list, which
       // therefore counts 3.
       ASSERT_EQ(children->getCount(), 1);
       auto* group = static_cast<igGroup*>(children->get(0));
       ASSERT_EQ(group->_childList->getCount(), 3);
       EXPECT_NE(group->_childList->get(2), nullptr);
     }},
    {"a null item fails an object list field",
     "[p]\nattrs = x\nchildNodes = g\n[x]\ntype = igAlphaFunctionAttr\n[g]\ntype = igGroup\nfields = _childList\n"
     "_childList.value = a, n\n[a]\ntype = igNode\n[n]\ntype = null\n",
     1,
     [](igSimpleShader* s) {
       // Stricter than a pass list, where a null item is merely skipped: here the null n fails the
       // field, the field fails g, and even the valid node a is lost with it.
       EXPECT_EQ(static_cast<igNodeList*>(s->_shaderData->_childLists->get(0))->getCount(), 0);
     }},
    {"a text file",
     "[p]\nattrs = x\n[x]\ntype = igTextureBindAttr1_5\nfields = _logicalName\n_logicalName.file = name.txt\n", 1,
     [](igSimpleShader* s) {
       ASSERT_EQ(pushCount(s), 1);
       // The field receives the contents of name.txt, not its name. The test writes that file
       // before the first case.
       EXPECT_STREQ(static_cast<Attrs::igTextureBindAttr1_5*>(pushList(s, 0)->get(0))->_logicalName.getString(),
                    "gloss map");
     }},
    {"a .file key on a pass list", "[p]\nattrs.file = name.txt\n", 0, nullptr},
    {"the interpreted processor",
     "[p]\nattrs = x\n[x]\ntype = igAlphaFunctionAttr\n[q]\n"
     "type = igInterpretedShaderProcessor\n",
     0, nullptr},
};

// Each case loads its own factory, builds once through createShader to see the exact answer, and
// then again through configure to see that both agree.
TEST(igIniShaderInterpreterTest, EdgeCasesOfTheDescription) {
  ShaderFiles files("gloss.ini");
  files.write("name.txt", "gloss map");
  for (const EdgeCase& c : kEdgeCases) {
    SCOPED_TRACE(c.name);
    std::string text = kCaseStart;
    // The common start ends inside the section "impl", so the processor key has to be added before
    // the case's own text opens the next section. The name is wrapped in a std::string because
    // comparing two character pointers would compare addresses.
    if (std::string(c.name) == "the interpreted processor") text += "processor = q\n";
    igIniShaderFactory* factory = caseFactory(files, text + c.sections);
    // Even the broken descriptions are expected to load. Their faults show only when a shader is
    // built from them.
    ASSERT_NE(factory, nullptr);
    igInterpretedShader* shader = interpretedShader(factory);
    // Set for every case, whether or not its text uses them. The name "none" is left unset on
    // purpose for the unknown user value.
    setUserValue<Utils::igIntObject>(shader, "i", 3);
    setUserValue<Utils::igFloatObject>(shader, "f", 0.5f);
    EXPECT_EQ(factory->createShader(shader, shader->_shaderData, nullptr), c.built);
    if (c.check) c.check(shader);
    // configure reports success only for a real build: an answer of 0 must turn into false here,
    // even though the shader then holds a usable empty pass.
    EXPECT_EQ(shader->configure(nullptr), c.built == 1) << "configuration agrees with the build";
    shader->release();
    factory->release();
  }
}

// Builds the same object section under two scopes and looks in both factories' caches to see which
// one holds the object.
TEST(igIniShaderInterpreterTest, AScopeNamingAnotherImplementationUsesThatFactorysCache) {
  ShaderFiles files("gloss.ini");
  igIniShaderFactory* gloss = glossFactory();
  ASSERT_NE(gloss, nullptr);
  struct Case {
    const char* scope;
    bool inGloss;
  };
  // "gloss.ini" names a loaded implementation, so its factory caches the object. "nowhere.ini"
  // names none, and the object stays with the factory that built it.
  for (const Case& c : {Case{"gloss.ini", true}, Case{"nowhere.ini", false}}) {
    SCOPED_TRACE(c.scope);
    igIniShaderFactory* factory = caseFactory(
        files, std::string(kCaseStart) + "[p]\nattrs = x\n[x]\ntype = igAlphaFunctionAttr\nscope = " + c.scope + "\n");
    ASSERT_NE(factory, nullptr);
    igInterpretedShader* shader = interpretedShader(factory);
    ASSERT_EQ(factory->createShader(shader, shader->_shaderData, nullptr), 1);
    Core::igObject* made = pushList(shader, 0)->get(0);
    // The two checks are opposites, so together they show that the object is in exactly one of the
    // caches.
    EXPECT_EQ(gloss->_cachedObjects->find("x") == made, c.inGloss);
    EXPECT_EQ(factory->_cachedObjects->find("x") == made, !c.inGloss);
    // The gloss factory outlives the loop while the case's own factory is released, so the entry
    // must be taken out by hand. Left in, it would still answer to "x" in the next case.
    gloss->_cachedObjects->remove("x");
    shader->release();
    factory->release();
  }
}

// Writes a shader to bytes and reads it back under two caching modes, then compares the factory it
// comes back with against the one it was made by.
TEST(igIniShaderInterpreterTest, AWrittenShaderFindsItsFactoryInSystemByNameUnlessTheFactoryKeepsItsFiles) {
  ShaderFiles files("gloss.ini");
  igIniShaderFactory* factory = glossFactory();
  ASSERT_NE(factory, nullptr);
  // This lookup hands over a reference, which is released at the end of the test.
  Core::igDirectory* system = Core::igResource::getInstance()->getDirectory("system");
  ASSERT_NE(system, nullptr);
  for (auto mode : {igShaderFactory::GLOBAL_CACHE, igShaderFactory::PERSISTENT_CACHE}) {
    SCOPED_TRACE(mode);
    // Must be set before the shader is written, since the mode decides whether the factory goes
    // into the bytes or is only referred to.
    factory->_fileCachingMode = mode;
    igInterpretedShader* shader = interpretedShader(factory);
    setUserValue<Utils::igIntObject>(shader, "passes", 2);
    std::string bytes;
    {
      Core::igIGBFile* file = Core::igIGBFile::instantiateFromPool(nullptr);
      // Lists "system" as an external directory of the file, so that the factory can be written as
      // a reference by name.
      file->_externalDirectoryList->append(system);
      file->addObject(shader, "shader");
      int written = 0;
      bytes = Core::igbgen::writeDirectoryBytes(file, false, &written);
      ASSERT_GT(written, 0);
      file->release();
    }
    int result = 0;
    Core::igIGBFile* scene = Core::igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "shader.igb", &result);
    ASSERT_GT(result, 0);
    auto* back = static_cast<igInterpretedShader*>(scene->getRefByName("shader"));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->_shaderData, nullptr);
    ASSERT_TRUE(back->_shaderData->isOfType(igInterpretedShaderData::getClassMeta()));
    // The factory is reached through the shader that was read back, so this is the one that the
    // reading resolved.
    igShaderFactory* found = dataOf(back)->_factory;
    ASSERT_NE(found, nullptr);
    if (mode == igShaderFactory::PERSISTENT_CACHE) {
      EXPECT_NE(found, factory) << "written in full";
      EXPECT_STREQ(found->getName(), "Gloss");
      // A different object with the same name and the same number of cached files shows that the
      // factory was rebuilt from the bytes along with its cache.
      EXPECT_EQ(static_cast<igIniShaderFactory*>(found)->_fileCache->getCount(), factory->_fileCache->getCount())
          << "with its cache";
    } else {
      EXPECT_EQ(found, factory) << "the factory of \"system\"";
      // The name of the interface file would appear if the factory's files had been written, so
      // its absence shows that only a reference was.
      EXPECT_EQ(bytes.find("gloss_interface.ini"), std::string::npos) << "nothing of the factory written";
    }
    // Only "passes" was set on the shader, so one mapping is expected in both modes.
    EXPECT_EQ(dataOf(back)->_objectMappings->getCount(), 1) << "the user values came along";
    // The shader and, in the persistent mode, its factory come from this directory, so it is
    // released after the last look at them.
    Core::igbgen::releaseReadDirectory(scene);
    shader->release();
  }
  system->release();
}

// A fixture that cannot be opened comes back as an empty string, without an error of its own.
std::string fixtureText(const char* name) {
  std::ifstream in(koru2SourcePath("tests/engine/sg/fixtures/shaders") / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int runInput(const std::string& bytes) {
  return inishaderharness::run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The fuzz harness on its seeds (the fixtures as memory files) and on
// malformed inputs: each builds its shader, falls back or loads nothing,
// and leaves no memory file behind.
TEST(igIniShaderFuzzInputsTest, SeedsBuildTheirShadersAndMalformedInputsFallBackOrLoadNothing) {
  startSgCore();
  inishaderharness::setUpSearchFolder();
  const std::string gloss = fixtureText("gloss.ini");
  const std::string interface = fixtureText("gloss_interface.ini");
  const std::string configuration = fixtureText("gloss.cfg");
  ASSERT_FALSE(gloss.empty());
  auto glossInput = [&](int stages, int passes) {
    return inishaderharness::join(inishaderharness::fixtureInput(stages, passes, gloss, interface, configuration,
                                                                 "gloss_interface.ini", "gloss.cfg"));
  };
  const std::string selfInterface = "[Interface]\nsection = S\n[S]\nattrs = a\na.type = int\n";
  struct Case {
    const char* name;
    std::string bytes;
    int passes;
  };
  // Without a loadable interface the answer is -1. Once the interface loads, a missing, circular
  // or unreadable configuration still gives 1 pass.
  const Case cases[] = {
      {"two passes", glossInput(1, 2), 2},
      {"one pass asked for", glossInput(1, 1), 1},
      {"two stages", glossInput(2, 2), 1},
      {"flat",
       inishaderharness::join(inishaderharness::fixtureInput(1, 0, fixtureText("gloss_flat.ini"), "", "", "", "")), 1},
      {"empty", "", -1},
      {"no interface", std::string("\x00[Interface]\nsection = S\n", 25), -1},
      {"no configuration: one empty pass", std::string(1, '\0') + selfInterface, 1},
      {"a ring",
       std::string(1, '\0') + selfInterface +
           "[configuration]\nimplementation = i\n[i]\npasses = p\n[p]\nattrs = x\n[x]\ntype = igGroup\n"
           "fields = _childList\n_childList.value = x\n",
       1},
      {"an unreadable configuration",
       std::string(1, '\0') + selfInterface + "[configuration]\nfileName = conf.cfg\nimplementation = i\n" +
           std::string(1, '\0') + std::string(1, '\0') + "USER_INT (passes) = { SETTINGS",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(runInput(c.bytes), c.passes);
    for (const char* name : inishaderharness::kFileNames) {
      // Reset for each name, so a pointer found for one file cannot be mistaken for the next.
      void* buffer = nullptr;
      unsigned int size = 0;
      Core::igMemoryFile::getMemoryFile(name, &buffer, &size);
      EXPECT_EQ(buffer, nullptr) << name;
    }
  }
}

}  // namespace
}  // namespace Gap::Sg::testing

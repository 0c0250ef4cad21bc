/*
 * Checks how a sprite attribute draws a run of sprites through a sprite array and how it records
 * itself. A logging array stands in for a real one: apply() reaches its configure() and draw(),
 * which write text to a static log that the tests compare. The fixture makes the context, array
 * and attribute, and resets the log and the sprite count, since both are static and outlive a
 * test. A test that gives the attribute the array must add a reference, because the field is set
 * directly.
 */
#include "engine/attrs/igSpriteAttr2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igDisplayListWriter.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/geometry/igSpriteArray2.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {

// A sprite array that logs its configuration and draws, and holds as many
// sprites as `spriteCount` says.
class LoggingSpriteArray : public Gfx::igSpriteArray2 {
  IG_DECLARE_META(LoggingSpriteArray)

 public:
  int configure(int kind, int ringCount, Gfx::igVisualContext* context) override {
    calls().push_back("configure(" + std::to_string(kind) + ", " + std::to_string(ringCount) + ", " +
                      (context ? "context" : "null") + ")");
    _internalFormat = kFormatPosition;
    return 1;
  }
  int getSpriteCount() override { return spriteCount; }
  int draw(int first, int count, Gfx::igVisualContext* context) override {
    calls().push_back("draw(" + std::to_string(first) + ", " + std::to_string(count) + ", " +
                      (context ? "context" : "null") + ")");
    return 0;
  }
  int getLockWord() override { return 1; }

  static std::vector<std::string>& calls() {
    static std::vector<std::string> log;
    return log;
  }
  // The count that getSpriteCount() reports for every instance; a test changes it to see when the
  // attribute reads it.
  static inline int spriteCount = 0;
};
IG_DEFINE_META(LoggingSpriteArray, Gfx::igSpriteArray2)

namespace {

using Calls = std::vector<std::string>;

struct SpriteFixture {
  Gfx::RecordingVisualContext* context;
  LoggingSpriteArray* sprites;
  igSpriteAttr2* attr;

  // The core has to be started before any object is made. The array is left unattached, so a test
  // can also run the attribute without one.
  SpriteFixture() {
    startAttrsCore();
    context = newRecordingContext();
    sprites = static_cast<LoggingSpriteArray*>(Core::igMetaObject::createInstance(LoggingSpriteArray::getClassMeta()));
    attr = igSpriteAttr2::instantiateFromPool(nullptr);
    LoggingSpriteArray::calls().clear();
    LoggingSpriteArray::spriteCount = 5;
  }
  ~SpriteFixture() {
    attr->release();
    sprites->release();
    // An apply may have left the array bound to the context, so it is unbound before the context
    // is released.
    context->setSpriteArray(nullptr);
    context->release();
  }
};

TEST(igSpriteAttr2Test, DrawsItsRunFromTheOffsetThroughTheBoundArray) {
  SpriteFixture f;
  EXPECT_EQ(f.attr->_numPrims, -1);
  EXPECT_EQ(f.attr->_offset, 0);
  EXPECT_TRUE(f.attr->_drawState);
  f.attr->_spriteArray = f.sprites;
  // The reference the attribute gives back when it is released; the fixture releases its own
  // separately.
  f.sprites->addRef();
  f.attr->_offset = 2;
  f.attr->_numPrims = 3;
  f.attr->apply(f.context);
  EXPECT_EQ(LoggingSpriteArray::calls(), (Calls{"configure(2, 2, context)", "draw(2, 3, context)"}));
  EXPECT_EQ(f.context->getSpriteArray(), f.sprites);

  // Configured once.
  LoggingSpriteArray::calls().clear();
  f.attr->apply(f.context);
  EXPECT_EQ(LoggingSpriteArray::calls(), Calls{"draw(2, 3, context)"});
}

// A `_numPrims` of -1 stands for all sprites. The first apply replaces it with the array's count,
// 5, and keeps that: when the array later reports 9, the draw is still 5 sprites from offset 0.
TEST(igSpriteAttr2Test, AllSpritesMeansTheCountReadAtTheFirstApply) {
  SpriteFixture f;
  f.attr->_spriteArray = f.sprites;
  f.sprites->addRef();
  f.attr->apply(f.context);
  EXPECT_EQ(f.attr->_numPrims, 5);
  LoggingSpriteArray::spriteCount = 9;
  LoggingSpriteArray::calls().clear();
  f.attr->apply(f.context);
  EXPECT_EQ(LoggingSpriteArray::calls(), Calls{"draw(0, 5, context)"});
}

TEST(igSpriteAttr2Test, DrawsNothingSwitchedOffOrWithoutSprites) {
  SpriteFixture f;
  f.attr->apply(f.context);
  EXPECT_EQ(f.context->getSpriteArray(), nullptr);
  // Without an array there is no count to read, so -1 is kept and an array attached later can
  // still be drawn whole.
  EXPECT_EQ(f.attr->_numPrims, -1);

  f.attr->_spriteArray = f.sprites;
  f.sprites->addRef();
  f.attr->_drawState = false;
  f.attr->apply(f.context);
  // The switch is tested before anything else is done with the array: it is neither configured nor
  // bound, not just left undrawn.
  EXPECT_TRUE(LoggingSpriteArray::calls().empty());
  EXPECT_EQ(f.context->getSpriteArray(), nullptr);
}

TEST(igSpriteAttr2Test, RecordsTheDefaultRecord) {
  SpriteFixture f;
  EXPECT_TRUE(compileAttribute(f.attr, IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE).pointerRecorded);
  // Outside ATTRIBUTE mode the recording succeeds but adds nothing, so the stream holds the end
  // opcode alone.
  CompiledRecord none = compileAttribute(f.attr, IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT);
  EXPECT_TRUE(none.handled);
  EXPECT_EQ(none.bytes, std::vector<uint8_t>{kDLOpEnd});
}

}  // namespace
}  // namespace Gap::Attrs::testing

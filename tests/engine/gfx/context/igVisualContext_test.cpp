/*
 * Checks what a visual context keeps for itself, from the default-context record, timer and
 * settings to its pools, view matrix inverse, vertex streams and sprite array, and how its generic
 * draw entries turn into other calls. Two small array classes, created through the meta system,
 * write what the context asks of them into static vectors, while the fixture's recording context
 * logs its own calls. Ownership is checked through reference counts: the test holds one reference
 * to an array, and each stream slot or sprite binding adds another. The first test makes its own
 * contexts and needs the default record to be empty when it starts.
 */
#include "engine/gfx/context/igVisualContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igTimer.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igSpriteArray2.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "tests/engine/gfx/context/RecordingContextFixture.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {

// A vertex array 2 that records how it was asked to build its drawing form
// and builds an empty vertex array as that form.
class PreparingVertexArray2 : public igVertexArray2 {
  IG_DECLARE_META(PreparingVertexArray2)

 public:
  int prepare(IG_GFX_DRAW type, unsigned int word, igPrimLengthArray* lengths, igVisualContext* context) override {
    // One line per request, so that "0 0 null null" stands for type 0, word 0 and neither lengths
    // nor context.
    prepared().push_back(std::to_string(type) + " " + std::to_string(word) + " " + (lengths ? "lengths" : "null") +
                         " " + (context ? "context" : "null"));
    // The context looks at this field when the array is put in a stream: once it is set, the array
    // is bound without being prepared again.
    _internalBuffer = Core::igMetaObject::createInstance(igVertexArray1_1::getClassMeta());
    return 1;
  }
  static std::vector<std::string>& prepared() {
    // Shared by all instances and kept between tests, so a test clears it before counting.
    static std::vector<std::string> calls;
    return calls;
  }
};

IG_DEFINE_META(PreparingVertexArray2, igVertexArray2)

// A sprite array that records its draws and answers 7.
class DrawingSpriteArray2 : public igSpriteArray2 {
  IG_DECLARE_META(DrawingSpriteArray2)

 public:
  int configure(int, int, igVisualContext*) override { return 1; }
  int getLockWord() override { return 1; }
  int draw(int first, int count, igVisualContext* context) override {
    // The context is kept with the range so that a test can see which context passed itself on.
    // The answer 7 cannot be mistaken for the 0 that drawSprites gives without a sprite array.
    draws().push_back({first, count, context});
    return 7;
  }
  struct Draw {
    int first;
    int count;
    igVisualContext* context;
    // Lets whole draw lists be compared with EXPECT_EQ; contexts are equal only when they are the
    // same object.
    bool operator==(const Draw&) const = default;
  };
  static std::vector<Draw>& draws() {
    static std::vector<Draw> calls;
    return calls;
  }
};

IG_DEFINE_META(DrawingSpriteArray2, igSpriteArray2)

}  // namespace Gap::Gfx

namespace {

using namespace Gap;
using Gfx::igVisualContext;
using Gfx::RecordingVisualContext;
using Calls = std::vector<std::string>;

// Asking for the generic class yields the platform's igPSPVisualContext. The caller owns the
// returned reference and must release it, or the context would stay on as the default for later
// tests.
igVisualContext* makeContext() {
  return static_cast<igVisualContext*>(Core::igMetaObject::createInstance(igVisualContext::getClassMeta()));
}

// The record goes from none to first, stays with first while second comes and goes, returns to
// none when first is released, and is then taken by third. No fixture is used, because its context
// would already exist at the start.
TEST(igVisualContextTest, TheDefaultIsTheFirstContextInitialisedWhileThereIsNone) {
  Math::testing::igStartMathTestCore();
  EXPECT_EQ(igVisualContext::getDefault(), nullptr);
  igVisualContext* first = makeContext();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getMeta(), Gfx::igPSPVisualContext::getClassMeta());
  EXPECT_EQ(igVisualContext::getDefault(), first);
  igVisualContext* second = makeContext();
  EXPECT_EQ(igVisualContext::getDefault(), first);
  // A release that cleared the record without checking whose it is would fail here.
  second->release();
  EXPECT_EQ(igVisualContext::getDefault(), first) << "releasing another context keeps the default";
  first->release();
  EXPECT_EQ(igVisualContext::getDefault(), nullptr);
  igVisualContext* third = makeContext();
  EXPECT_EQ(igVisualContext::getDefault(), third) << "the record was empty again";
  third->release();
}

using VisualContextGeneric = Gfx::testing::RecordingContextFixture;

TEST_F(VisualContextGeneric, TheTimerLivesFromConstructionToRelease) {
  Core::igTimer* timer = context_->_timer;
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isOfType(Core::igTimer::getClassMeta()));
  // The extra reference keeps the timer alive past the context, so its count can still be read.
  // The two references are the context's and the test's.
  timer->addRef();
  EXPECT_EQ(timer->getRefCount(), 2);
  context_->release();
  // The fixture must not be left holding a context that has already been released.
  context_ = nullptr;
  EXPECT_EQ(timer->getRefCount(), 1) << "the context dropped its reference";
  timer->release();
}

TEST_F(VisualContextGeneric, FrameRateSettingsComeFromTheRegistryAndMissingOnesAreAdded) {
  EXPECT_FALSE(context_->_showFrameRate);
  EXPECT_FALSE(context_->_commandLineFrameRate);
  // The keys are asked for with true, yet false comes back: the context stored its defaults when
  // it found no entries.
  bool value = true;
  EXPECT_TRUE(registry_->getBoolValue(igVisualContext::kRegistrySection, "showFrameRate", value, true, false));
  EXPECT_FALSE(value);
  EXPECT_TRUE(registry_->getBoolValue(igVisualContext::kRegistrySection, "commandLineFrameRate", value, true, false));
  EXPECT_FALSE(value);
}

class VisualContextGenericSettings : public VisualContextGeneric {
 protected:
  // Both values are the opposite of the defaults, so fields that ignored the registry would show.
  const char* settings() override { return "[GFX]\nshowFrameRate = true\ncommandLineFrameRate = true\n"; }
};

TEST_F(VisualContextGenericSettings, FrameRateSettingsComeFromTheRegistry) {
  EXPECT_TRUE(context_->_showFrameRate);
  EXPECT_TRUE(context_->_commandLineFrameRate);
}

// Each getter is tried twice: with its field null it must find the pool by name, and with the
// field set it must return the field.
TEST_F(VisualContextGeneric, PoolsAreTheFieldsOrTheNamedPools) {
  using Context = igVisualContext;
  struct Case {
    const char* name;
    // Returns a reference to the pointer, so one table entry can both set the field and put it
    // back to null.
    Core::igMemoryPool*& (*field)(Context*);
    Core::igMemoryPool* (*get)(Context*);
  };
  const Case cases[] = {
      {"DriverData", [](Context* v) -> Core::igMemoryPool*& { return v->_driverDataMemoryPool; },
       [](Context* v) { return v->getDriverDataMemoryPool(); }},
      {"Vertex", [](Context* v) -> Core::igMemoryPool*& { return v->_vertexMemoryPool; },
       [](Context* v) { return v->getVertexMemoryPool(); }},
      {"System", [](Context* v) -> Core::igMemoryPool*& { return v->_internalMemoryPool; },
       [](Context* v) { return v->getInternalMemoryPool(); }},
      {"Temporary", [](Context* v) -> Core::igMemoryPool*& { return v->_temporaryMemoryPool; },
       [](Context* v) { return v->getTemporaryMemoryPool(); }},
      {"Image", [](Context* v) -> Core::igMemoryPool*& { return v->_imageMemoryPool; },
       [](Context* v) { return v->getImageMemoryPool(); }},
      {"Texture", [](Context* v) -> Core::igMemoryPool*& { return v->_textureMemoryPool; },
       [](Context* v) { return v->getTextureMemoryPool(); }},
  };
  RecordingVisualContext* context = context_;
  Core::igMemoryPool* other = context->getMemoryPool();
  for (const Case& c : cases) {
    Core::igMemoryPool* named = Core::igGetMemoryPoolByName(c.name);
    ASSERT_NE(named, nullptr) << c.name;
    // If the two pools were the same, the checks below could not tell the field from the named
    // pool.
    ASSERT_NE(named, other) << c.name;
    EXPECT_EQ(c.get(context), named) << c.name;
    c.field(context) = other;
    EXPECT_EQ(c.get(context), other) << c.name;
    // Back to unset, so the context does not go on using the borrowed pool.
    c.field(context) = nullptr;
  }
  // The list pool has no row in the table: it is the context's own pool.
  EXPECT_EQ(context->getListMemoryPool(), context->getMemoryPool());
}

TEST_F(VisualContextGeneric, TheViewMatrixInverseIsComputedOncePerHint) {
  Math::igMatrix44f m;
  Math::igMatrix44f identity;
  Math::igMatrix44f::makeIdentity(identity);
  context_->getViewMatrixHint(m);
  // A byte comparison, stricter than comparing floats: even -0 in place of 0 would fail.
  EXPECT_EQ(std::memcmp(&m, &identity, sizeof m), 0) << "the hint starts as the identity";

  Math::igMatrix44f hint;
  Math::igMatrix44f::makeTranslation(hint, Math::igVec3f(1.0f, 2.0f, 3.0f));
  context_->setViewMatrixHint(hint);
  context_->getViewMatrixHint(m);
  EXPECT_EQ(std::memcmp(&m, &hint, sizeof m), 0);
  context_->getViewMatrixInverse(m);
  // Translations sit in row 3, so the inverse of a move by (1, 2, 3) has -1, -2 and -3 there.
  EXPECT_FLOAT_EQ(m(3, 0), -1.0f);
  EXPECT_FLOAT_EQ(m(3, 1), -2.0f);
  EXPECT_FLOAT_EQ(m(3, 2), -3.0f);

  // Changed behind the setter's back: the cached inverse stays.
  Math::igMatrix44f::makeIdentity(context_->_viewMatrixHint);
  // Writing the field directly does not mark the inverse as out of date. Had it been computed
  // again from the identity, this element would be 0.
  context_->getViewMatrixInverse(m);
  EXPECT_FLOAT_EQ(m(3, 0), -1.0f) << "not inverted again";

  // All zeros, so the determinant is 0 and no inverse exists.
  Math::igMatrix44f singular{};
  context_->setViewMatrixHint(singular);
  context_->getViewMatrixInverse(m);
  EXPECT_FLOAT_EQ(m(3, 2), -3.0f) << "a singular hint leaves the previous inverse";
  // The mark is cleared even though the inversion failed, so a singular hint is tried once and not
  // at every call.
  EXPECT_FALSE(context_->_viewMatrixDirty);
}

TEST_F(VisualContextGeneric, VertexStreamSlotsHoldCountedArraysAndIgnoreSlotsOutside0To15) {
  auto* array = static_cast<Gfx::PreparingVertexArray2*>(
      Core::igMetaObject::createInstance(Gfx::PreparingVertexArray2::getClassMeta()));
  ASSERT_NE(array, nullptr);
  Gfx::PreparingVertexArray2::prepared().clear();
  // -1 and 16 lie just outside the valid range, 1000 far beyond it.
  for (int slot : {-1, 16, 1000}) {
    RecordingVisualContext::clearAll();
    context_->setVertexArray2(array, slot);
    EXPECT_EQ(context_->getVertexArray2(slot), nullptr) << slot;
    // The one entry is the setVertexArray2 call itself.
    EXPECT_EQ(RecordingVisualContext::log().size(), 1u) << "no vertex array is bound: " << slot;
    EXPECT_EQ(array->getRefCount(), 1) << slot;
  }
  EXPECT_TRUE(Gfx::PreparingVertexArray2::prepared().empty()) << "an ignored slot prepares nothing";

  // Without a drawing form the array builds one (all-zero arguments), which
  // becomes the bound vertex array.
  RecordingVisualContext::clearAll();
  context_->setVertexArray2(array, 15);
  EXPECT_EQ(context_->getVertexArray2(15), array);
  // One reference is the test's, the other belongs to slot 15, the highest valid slot.
  EXPECT_EQ(array->getRefCount(), 2);
  EXPECT_EQ(Gfx::PreparingVertexArray2::prepared(), Calls{"0 0 null null"});
  ASSERT_NE(array->_internalBuffer, nullptr);
  // The call itself, followed by the setVertexArray it makes to bind the drawing form.
  ASSERT_EQ(RecordingVisualContext::log().size(), 2u);
  EXPECT_EQ(RecordingVisualContext::log()[1].rfind("setVertexArray(", 0), 0u);
  EXPECT_EQ(context_->getVertexArray(), static_cast<Gfx::igVertexArray*>(array->_internalBuffer));

  // With one, it is bound as it is.
  context_->setVertexArray2(array, 0);
  EXPECT_EQ(Gfx::PreparingVertexArray2::prepared().size(), 1u);
  // Each slot counts for itself, so the same array in slots 0 and 15 has two references besides
  // the test's.
  EXPECT_EQ(array->getRefCount(), 3);

  context_->setVertexArray2(nullptr, 15);
  EXPECT_EQ(context_->getVertexArray2(15), nullptr);
  EXPECT_EQ(array->getRefCount(), 2) << "the slot's reference is released";
  // The rasterisation group empties every stream, which releases the reference slot 0 still holds.
  context_->setDefaultRenderState(0x40);
  EXPECT_EQ(context_->getVertexArray2(0), nullptr);
  EXPECT_EQ(array->getRefCount(), 1);
  array->release();
}

TEST_F(VisualContextGeneric, NonIndexedDrawsUnbindTheIndexArrayOnlyWhenOneIsBound) {
  // With nothing bound, the query is followed directly by the draw, with no needless unbinding.
  context_->drawPrimitivesNonIndexed(Gfx::IG_GFX_DRAW_TRIANGLES, 5, 2);
  EXPECT_EQ(RecordingVisualContext::log(), (Calls{"getIndexArray()", "drawPrimitives(3, 5, 2)"}));

  auto* indices =
      static_cast<Gfx::igIndexArray*>(Core::igMetaObject::createInstance(Gfx::igIndexArray::getClassMeta()));
  ASSERT_NE(indices, nullptr);
  context_->setIndexArray(indices);
  // The recorded text of the binding call is copied before the log is cleared. The draw must end
  // with this same call, which shows that the same array is bound again.
  const std::string bound = RecordingVisualContext::log().back();
  RecordingVisualContext::log().clear();
  context_->drawPrimitivesNonIndexed(Gfx::IG_GFX_DRAW_LINES, 1, 0);
  EXPECT_EQ(RecordingVisualContext::log(),
            (Calls{"getIndexArray()", "setIndexArray(null)", "drawPrimitives(1, 1, 0)", bound}));
  EXPECT_EQ(context_->getIndexArray(), indices);
  // The binding itself adds no lasting reference, so whoever binds an index array has to keep it
  // alive while it is bound.
  EXPECT_EQ(indices->getRefCount(), 1) << "held only across the draw";
  indices->release();
}

// The two trailing arguments of the draw, 0 and 9, do not show up in the forwarded call.
// createTexture receives a last argument of 1 that the caller never gave.
TEST_F(VisualContextGeneric, DefaultEntriesPassTheirArgumentsOn) {
  context_->drawPrimitivesDefault(Gfx::IG_GFX_DRAW_TRIANGLE_STRIP, 4, 1, 0, 9);
  context_->createTextureDefault(64, 32, Gfx::IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, Gfx::IG_GFX_TEXTURE_SOURCE_IMAGE,
                                 Gfx::IG_GFX_TEXTURE_MODE_NONE);
  context_->getRenderDestinationColorBitsDefault(2);
  EXPECT_EQ(RecordingVisualContext::log(), (Calls{"drawPrimitives(4, 4, 1)", "createTexture(64, 32, 7, 0, 0, 1)",
                                                  "getRenderDestinationColorBits(2)"}));
}

TEST_F(VisualContextGeneric, SpritesAreDrawnByTheSpriteArrayItHolds) {
  EXPECT_EQ(context_->drawSprites(0, 10), 0) << "no sprite array";
  auto* sprites = static_cast<Gfx::DrawingSpriteArray2*>(
      Core::igMetaObject::createInstance(Gfx::DrawingSpriteArray2::getClassMeta()));
  ASSERT_NE(sprites, nullptr);
  context_->setSpriteArray(sprites);
  EXPECT_EQ(context_->getSpriteArray(), sprites);
  EXPECT_EQ(sprites->getRefCount(), 2);
  EXPECT_EQ(context_->drawSprites(3, 4), 7) << "the sprite array's answer";
  using Draw = Gfx::DrawingSpriteArray2::Draw;
  // The third member shows that the context hands itself to the sprite array along with the
  // unchanged range.
  EXPECT_EQ(Gfx::DrawingSpriteArray2::draws(), (std::vector<Draw>{{3, 4, context_}}));
  context_->setSpriteArray(nullptr);
  EXPECT_EQ(sprites->getRefCount(), 1);
  sprites->release();
}

}  // namespace

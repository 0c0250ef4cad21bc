// The tessellation switch (data only on this platform) and the time
// attribute (the context's rendering time).
#include <gtest/gtest.h>

#include <vector>

#include "engine/attrs/igDisplayListReplay.h"
#include "engine/attrs/igTessellationStateAttr.h"
#include "engine/attrs/igTimeAttr.h"
#include "engine/core/object/igMetaObject.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::RecordingVisualContext;
using Bytes = std::vector<uint8_t>;

// Ordered so that a loop over the modes covers the pointer mode first and then the two that write
// calls or data. Both tests below compile their attribute once per entry.
constexpr IG_DISPLAY_LIST_ATTR_COMPILE_MODE kModes[] = {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE,
                                                        IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT,
                                                        IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL};

// Builds the attribute through its meta object, as the engine does for types known at run time.
// The cast is unchecked, which holds because the meta object is asked of T itself. The caller ends
// the instance with release().
template <class T>
T* newAttr() {
  return static_cast<T*>(Core::igMetaObject::createInstance(T::getClassMeta()));
}

TEST(igTessellationTimeAttrsTest, TessellationTouchesNothingAndLeavesNoRecord) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  auto* attr = newAttr<igTessellationStateAttr>();
  EXPECT_FALSE(attr->_enabled);
  attr->setEnabled(true);
  // Clearing here drops what the setup recorded, so the empty log below speaks for apply and
  // capture alone.
  RecordingVisualContext::clearAll();
  attr->apply(context);
  attr->capture(context);
  EXPECT_TRUE(RecordingVisualContext::log().empty());
  // Capture reads nothing back from the context, so the value set above must survive it.
  EXPECT_TRUE(attr->_enabled);
  EXPECT_EQ(attr->getRecordSize(context), 0);
  for (auto mode : kModes) {
    SCOPED_TRACE(mode);
    CompiledRecord stream = compileAttribute(attr, mode);
    EXPECT_TRUE(stream.handled) << "the compile goes on";
    EXPECT_FALSE(stream.pointerRecorded) << "the attribute leaves the list";
    // The single byte is the end opcode, so the attribute itself has written nothing in this mode.
    EXPECT_EQ(stream.bytes, Bytes{kDLOpEnd});
  }
  // Its registration has published the library's statistics.
  EXPECT_NE(igAttr::statisticList(), nullptr);
  attr->release();
  context->release();
}

TEST(igTessellationTimeAttrsTest, TimeReachesTheContextWithAllSixtyFourBits) {
  startAttrsCore();
  RecordingVisualContext* context = newRecordingContext();
  // The value is 1099511627781, and its low 32 bits are just 5. A cut to 32 bits anywhere between
  // attribute and context would therefore show up as 5.
  constexpr int64_t kTime = (int64_t{1} << 40) + 5;
  auto* attr = newAttr<igTimeAttr>();
  EXPECT_EQ(attr->_time, 0);
  attr->_time = kTime;
  attr->apply(context);
  EXPECT_EQ(context->_renderingTime, kTime);
  // A second attribute takes the time back, so the capture cannot pass on a value that was already
  // there.
  auto* captured = newAttr<igTimeAttr>();
  captured->capture(context);
  EXPECT_EQ(captured->_time, kTime);
  EXPECT_TRUE(captured->isAlikeShallow(attr));

  // The default record: a pointer in ATTRIBUTE mode, which replay applies;
  // nothing otherwise.
  for (auto mode : kModes) {
    SCOPED_TRACE(mode);
    CompiledRecord stream = compileAttribute(attr, mode);
    EXPECT_TRUE(stream.handled);
    const bool byPointer = mode == IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE;
    EXPECT_EQ(stream.pointerRecorded, byPointer);
    if (!byPointer) { EXPECT_EQ(stream.bytes, Bytes{kDLOpEnd}); }
    // Zeroing the context first means that kTime can come back through the replay alone, not from
    // the apply above or from the previous mode.
    context->_renderingTime = 0;
    igReplayDisplayList(reinterpret_cast<const char*>(stream.bytes.data()), static_cast<int>(stream.bytes.size()),
                        context);
    // The two other modes hold no record, so their replay leaves the zero in place.
    EXPECT_EQ(context->_renderingTime, byPointer ? kTime : 0);
  }
  captured->release();
  attr->release();
  context->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing

// Every registered attribute class, in every compile mode: applying the
// attribute and replaying the display list compiled from it make the same
// calls, apart from the differences the rows name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/core/object/igMetaObject.h"
#include "tests/engine/attrs/igAttrsSweep.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::RecordingVisualContext;
using Log = std::vector<std::string>;

// What one mode makes of a class's row.
struct ModeExpectation {
  // False means that configure resets the list's compile state to NONE and leaves the attribute in
  // its contents.
  bool compiles = true;
  bool kept = false;      // the attribute stays in the list's contents
  int opcode = kDLOpEnd;  // the stream's first record (kDLOpEnd: an empty stream)
  // Read only when leftOut is false, since checkMode tests leftOut first.
  SweepReplay replay = SweepReplay::Same;
  bool leftOut = false;  // nothing in the stream: replay calls nothing
};

// Only attribute mode is told apart; the visual-context and low-level modes share one expectation.
// A Default row, for example, gives a kept attribute behind a kDLOpPointer record in attribute
// mode, and nothing in the stream in the other two.
ModeExpectation expectationOf(const SweepRow& row, IG_DISPLAY_LIST_ATTR_COMPILE_MODE mode) {
  const bool attribute = mode == IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE;
  const ModeExpectation inlined{.opcode = row.opcode, .replay = row.replay};
  const ModeExpectation pointer{.kept = true, .opcode = kDLOpPointer};
  const ModeExpectation fails{.compiles = false};
  const ModeExpectation leftOut{.leftOut = true};
  switch (row.record) {
    case SweepRecord::Inline:
      return inlined;
    case SweepRecord::InlineKept:
      return {.kept = true, .opcode = row.opcode, .replay = row.replay};
    case SweepRecord::Default:
      return attribute ? pointer : leftOut;
    case SweepRecord::Pointer:
      return pointer;
    case SweepRecord::InlineAttributeOnly:
      return attribute ? inlined : fails;
    case SweepRecord::PointerAttributeOnly:
      return attribute ? pointer : fails;
    case SweepRecord::LeftOutThenInline:
      return attribute ? leftOut : inlined;
    case SweepRecord::PointerOrKept:
      // The one outcome with both flags set: the attribute stays in the contents although the
      // stream holds nothing for it.
      return attribute ? pointer : ModeExpectation{.kept = true, .leftOut = true};
    case SweepRecord::Nothing:
      return leftOut;
    case SweepRecord::Fails:
      return fails;
  }
  // Reached only when no case matches, since every case returns.
  return fails;
}

// The stream's first opcode after padding.
int firstOpcode(const char* stream) {
  // A value read from the stream lies between 0 and 255, so -1 marks a null stream and can't be
  // mistaken for an empty one.
  if (!stream) return -1;
  const char* p = stream;
  while (static_cast<uint8_t>(*p) == kDLOpPadding) ++p;
  // The cast through uint8_t keeps opcodes of 128 and above positive where char is signed. The
  // scan has no length to stop it, so the stream must hold a byte that isn't padding.
  return static_cast<uint8_t>(*p);
}

// The calls between the render list's begin and end in a configure's log.
Log renderListCalls(const Log& log) {
  Log calls;
  bool inside = false;
  for (const std::string& call : log) {
    // rfind with position 0 is a prefix test. The begin call is matched that way because its
    // arguments vary, the end call as a whole string.
    if (call.rfind("beginRenderList(", 0) == 0) {
      inside = true;
    } else if (call == "endRenderList()") {
      return calls;
    } else if (inside) {
      calls.push_back(call);
    }
  }
  // Reached when the begin or the end is absent. ADD_FAILURE is used because the fatal assertions
  // can't appear in a function that returns a value.
  ADD_FAILURE() << "no render list was recorded";
  return calls;
}

// The binds of a log as replay makes them: a bind with parameters becomes a
// plain bind of its handle and unit.
Log bindsOf(const Log& log) {
  Log binds;
  const std::string withParameters = "bindTextureWithParameters(";
  for (const std::string& call : log) {
    if (call.rfind("bindTexture(", 0) == 0) {
      binds.push_back(call);
    } else if (call.rfind(withParameters, 0) == 0) {
      // Finds the second comma, which ends the unit, so the call needs a third argument. With
      // "bindTextureWithParameters(7,0,9)" the prefix is 26 characters long and the second comma
      // is at 29, so the 3 characters "7,0" are cut out and give "bindTexture(7,0)".
      const std::size_t unitEnd = call.find(',', call.find(',') + 1);
      binds.push_back("bindTexture(" + call.substr(withParameters.size(), unitEnd - withParameters.size()) + ")");
    }
  }
  return binds;
}

// The log is static and not tied to one context, so it is cleared first. The result is a copy that
// survives the next clear.
Log applyLog(igAttr* attr, RecordingVisualContext* context) {
  RecordingVisualContext::log().clear();
  attr->apply(context);
  return RecordingVisualContext::log();
}

const IG_DISPLAY_LIST_ATTR_COMPILE_MODE kModes[] = {IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE,
                                                    IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT,
                                                    IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL};

// Compares a direct application with a list configured in the given mode. A fatal assertion leaves
// only this function, so the sweep goes on with the next mode or class.
void checkMode(Core::igMetaObject* meta, const SweepRow& row, IG_DISPLAY_LIST_ATTR_COMPILE_MODE mode,
               RecordingVisualContext* context) {
  SCOPED_TRACE(::testing::Message() << "mode " << mode);
  const ModeExpectation expected = expectationOf(row, mode);
  RecordingVisualContext::clearAll();
  RecordingVisualContext::values()[""] = {5};  // the render list's handle
  igVisualAttribute* attr = makeSweepAttribute(meta, row);
  ASSERT_NE(attr, nullptr);
  // A first application makes what the attribute makes once (lights).
  attr->configure(context);
  // Without this, the one-time calls would land in the log compared below, and a replay wouldn't
  // repeat them.
  attr->apply(context);

  igDisplayListAttr* list = igDisplayListAttr::instantiateFromPool(nullptr);
  // appendArray takes the address of an igAttr pointer, which the address of an igVisualAttribute
  // pointer is not, hence the extra variable.
  igAttr* element = attr;
  list->_contents->appendArray(1, &element);
  // Set before configure, the state is a request. Afterwards it is the result: the same mode on
  // success, NONE on failure.
  list->_compileState = mode;
  RecordingVisualContext::log().clear();
  list->configure(context);
  // Copied now because applyLog clears the log. In low-level mode the attribute's calls are made
  // here, while the render list is recorded, and not when the list is applied.
  const Log configureLog = RecordingVisualContext::log();

  // The test's own reference keeps the attribute usable here even if compiling removed it from the
  // list's contents.
  const Log applied = applyLog(attr, context);
  if (!expected.compiles) {
    EXPECT_EQ(list->_compileState, IG_DISPLAY_LIST_ATTR_COMPILE_NONE) << "the compile fails";
    ASSERT_EQ(list->_contents->getCount(), 1);
    EXPECT_EQ(applyLog(list, context), applied) << "the uncompiled list applies the attribute";
  } else {
    ASSERT_EQ(list->_compileState, mode) << "the compile succeeds";
    Log replayed;
    if (mode == IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL) {
      replayed = renderListCalls(configureLog);
      EXPECT_EQ(list->_renderListHandle, 5);
      EXPECT_EQ(applyLog(list, context), Log{"callRenderList(5)"});
    } else {
      EXPECT_EQ(firstOpcode(list->_attributeArray), expected.opcode);
      EXPECT_EQ(list->_contents->getCount(), expected.kept ? 1 : 0) << "kept in the list's contents";
      // The count is 1 even for an attribute that left nothing in the stream.
      EXPECT_EQ(list->_attributeCount, 1);
      replayed = applyLog(list, context);
    }
    if (expected.leftOut || expected.replay == SweepReplay::Skipped) {
      EXPECT_EQ(replayed, Log{}) << "nothing is replayed";
    } else if (expected.replay == SweepReplay::PlainBind) {
      // Only the binds of the direct application are compared; its other calls are dropped, and a
      // bind with parameters counts as a plain one.
      EXPECT_EQ(replayed, bindsOf(applied)) << "replay only binds";
    } else {
      EXPECT_EQ(replayed, applied);
    }
  }
  list->release();
  attr->release();
}

TEST(igAttrsSweepTest, ApplyingAndReplayingMakeTheSameCallsInEveryMode) {
  startAttrsCore();
  const std::vector<Core::igMetaObject*> classes = registeredAttributeClasses();
  ASSERT_FALSE(classes.empty());
  RecordingVisualContext* context = newRecordingContext();
  for (Core::igMetaObject* meta : classes) {
    SCOPED_TRACE(meta->getName());
    const SweepRow* row = findSweepRow(meta->getName());
    if (!row) {
      // Not fatal, so a single run names every class that lacks a row.
      ADD_FAILURE() << meta->getName() << " has no sweep row: add it to tests/engine/attrs/igAttrsSweep.cpp";
      continue;
    }
    // The context is shared by all classes and modes; checkMode clears the recorded state at the
    // start of each pass.
    for (const auto mode : kModes) checkMode(meta, *row, mode, context);
  }
  context->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing

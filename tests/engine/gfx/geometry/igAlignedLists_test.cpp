// The aligned lists: their element blocks read from files take the vertex
// data alignments, and their parents' blocks keep theirs.
#include "engine/gfx/geometry/igAlignedLists.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/io/igResource.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringObjList.h"
#include "engine/gfx/igGfxLibrary.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {
namespace {

using namespace Core;

// The alignment name and bytes of a list class's `_data` field.
std::pair<std::string, int> alignmentOf(igMetaObject* meta) {
  auto* field = static_cast<igMemoryRefMetaField*>(meta->getMetaFieldByName("_data"));
  if (!field || field->_alignmentType < 0) return {"", 0};
  igResource* resource = igResource::getInstance();
  const int index = field->_alignmentType;
  return {resource->_alignmentStrings->getString(index)->getText(),
          static_cast<int*>(resource->_alignmentValues->getData())[index]};
}

TEST(AlignedLists, ListBlocksTakeTheVertexDataAlignments) {
  Math::testing::igStartMathTestCore();
  igRegisterGfxLibraries();
  const struct {
    igMetaObject* meta;
    std::pair<std::string, int> alignment;
  } cases[] = {
      {igUnsignedIntAlignedList::getClassMeta(), {"VertexData", 16}},
      {igUnsignedCharAlignedList::getClassMeta(), {"GCVertexData", 32}},
      {igUnsignedIntList::getClassMeta(), {"", 0}},
      {igUnsignedCharList::getClassMeta(), {"", 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(alignmentOf(c.meta), c.alignment) << c.meta->getName();
}

}  // namespace
}  // namespace Gap::Gfx

#include "engine/gfx/geometry/igAlignedLists.h"

#include "engine/core/io/igResource.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

using namespace Core;

namespace {

// Registers the named alignment and gives it to the list class's own copy of
// `_data`.
void alignListData(igMetaObject* meta, const char* name, int alignment) {
  igResource* resource = igResource::getInstance();
  if (!resource) return;
  resource->addAlignment(name, alignment);
  if (auto* field = static_cast<igMemoryRefMetaField*>(meta->getMetaFieldByName("_data")))
    field->setAlignmentTypeByName(name);
}

void startUnsignedCharAlignedList() { alignListData(igUnsignedCharAlignedList::_Meta, "GCVertexData", 32); }
void startUnsignedIntAlignedList() { alignListData(igUnsignedIntAlignedList::_Meta, "VertexData", 16); }

}  // namespace

// Each list takes over `_data` so that its alignment stays its own.
IG_FIELDS(igUnsignedCharAlignedList) = {
    IG_INHERITED(igMemoryRefMetaField, _data).element<igUnsignedCharMetaField>(),
};
IG_DEFINE_META(igUnsignedCharAlignedList, igUnsignedCharList, .fields = &igUnsignedCharAlignedList::_fields,
               .initializer = &startUnsignedCharAlignedList, .libraryGuard = &igGfxLibraryGuard)

IG_FIELDS(igUnsignedIntAlignedList) = {
    IG_INHERITED(igMemoryRefMetaField, _data).element<igUnsignedIntMetaField>(),
};
IG_DEFINE_META(igUnsignedIntAlignedList, igUnsignedIntList, .fields = &igUnsignedIntAlignedList::_fields,
               .initializer = &startUnsignedIntAlignedList, .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx

/*
 * Registers the list class and names igImageConverter as its element type.
 */
#include "engine/gfx/image/igImageConverterList.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igImageConverter.h"

namespace Gap::Gfx {

namespace {
// The converter class comes first so that getElementMeta has a meta to return; the null ends the
// array.
const Core::igClassFunction kImageConverterListDependencies[] = {&igImageConverter::registerClass, nullptr};
}  // namespace

IG_DEFINE_META(igImageConverterList, Core::igObjectList, .dependencies = kImageConverterListDependencies,
               .libraryGuard = &igGfxLibraryGuard)

Core::igMetaObject* igImageConverterList::getElementMeta() { return igImageConverter::_Meta; }

}  // namespace Gap::Gfx

/*
 * Registers the sampler source record and a list class whose element type is that record. The list
 * depends on the record's class, because it reports the record's meta as its element type.
 */
#include "engine/gfx/texture/igTextureSamplerSource.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

using Core::igUnsignedIntMetaField;

IG_FIELDS(igTextureSamplerSource) = {
    IG_FIELD(igUnsignedIntMetaField, _textureUnit),
    IG_FIELD(igUnsignedIntMetaField, _samplerNumber),
    IG_FIELD(igUnsignedIntMetaField, _reserved),
};

IG_DEFINE_META(igTextureSamplerSource, Core::igNamedObject, .fields = &igTextureSamplerSource::_fields,
               .libraryGuard = &igGfxLibraryGuard)

namespace {
// Null-terminated. Naming the element class here has it registered for the list, whose
// getElementMeta returns that class's _Meta.
const Core::igClassFunction kSamplerSourceListDependencies[] = {&igTextureSamplerSource::registerClass, nullptr};
}  // namespace

IG_DEFINE_META(igTextureSamplerSourceList, Core::igObjectList, .dependencies = kSamplerSourceListDependencies,
               .libraryGuard = &igGfxLibraryGuard)

Core::igMetaObject* igTextureSamplerSourceList::getElementMeta() { return igTextureSamplerSource::_Meta; }

}  // namespace Gap::Gfx

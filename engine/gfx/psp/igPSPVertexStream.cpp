#include "engine/gfx/psp/igPSPVertexStream.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVolumeLists.h"

namespace Gap::Gfx {

using namespace Core;

namespace {
void unitTexScale(igMetaField* field) { static_cast<Math::igVec2fMetaField*>(field)->setDefault(Math::igVec2f(1, 1)); }
void unitVertScale(igMetaField* field) {
  static_cast<Math::igVec3fMetaField*>(field)->setDefault(Math::igVec3f(1, 1, 1));
}
}  // namespace

IG_FIELDS(igPSPVertexStream) = {
    IG_FIELD(igUnsignedIntArrayMetaField, _textureCoordCompiled),
    IG_FIELD(igUnsignedIntMetaField, _vertexCount),
    IG_FIELD(igMemoryRefMetaField, _vbuffer).element<igUnsignedCharMetaField>(),
    IG_FIELD(igUnsignedIntMetaField, _type),
    IG_FIELD(igUnsignedShortMetaField, _stride),
    IG_FIELD(igUnsignedShortArrayMetaField, _offset),
    IG_FIELD(igIntMetaField, _renderListHandle).value(-1).transient(),
    IG_FIELD(Math::igVec2fMetaField, _texScale).finish(&unitTexScale),
    IG_FIELD(Math::igVec2fMetaField, _texOffset),
    IG_FIELD(Math::igVec3fMetaField, _vertScale).finish(&unitVertScale),
    IG_FIELD(Math::igVec3fMetaField, _vertOffset),
    IG_FIELD(igUnsignedIntMetaField, _iSequence),
    IG_FIELD(igUnsignedIntMetaField, _blendIndex).transient(),
    IG_FIELD(igObjectRefMetaField, _cacheVolumeList),
    IG_FIELD(igUnsignedIntMetaField, _primitiveCount),
    IG_FIELD(igBoolMetaField, _softwareSkinning),
    IG_FIELD(igRawRefMetaField, _vertScaleOffsetMatrix),
    IG_FIELD(igRawRefMetaField, _texScaleOffsetMatrix),
};
IG_DEFINE_META(igPSPVertexStream, igVertexStream, .fields = &igPSPVertexStream::_fields,
               .libraryGuard = &igGfxLibraryGuard)

void igPSPVertexStream::userPrepareWrite() {
  reset();
  igVertexStream::userPrepareWrite();
}

void igPSPVertexStream::userRelease() {
  reset();
  igVertexStream::userRelease();
}

int igPSPVertexStream::configure(igVertexDataList* vertexData, unsigned int, igPrimLengthArray*, igVisualContext*) {
  (void)vertexData;
  return 0;
}

int igPSPVertexStream::lockComponent(igVertexDataAccess&) { return 0; }

void igPSPVertexStream::unlockComponent(igVertexDataAccess&) {}

void igPSPVertexStream::reset() { igVertexStream::reset(); }

}  // namespace Gap::Gfx

/*
 * Registers the vertex stream class and supplies the neutral behaviour that a platform stream
 * overrides. Locking and configuring answer 0, meaning no component and not compiled, so a caller
 * can tell that nothing happened. Only reset changes state here.
 */
#include "engine/gfx/geometry/igVertexStream.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPVertexStream.h"

namespace Gap::Gfx {

using namespace Core;

namespace {
// Redirects creation through the meta object to the console's class. It writes to _Meta, so that
// object must exist before this runs.
void setupVertexStreamClass() { igVertexStream::_Meta->_abstractProxy = &igProxyTo<igPSPVertexStream>; }
}  // namespace

// The first two fields are reset together on a deep copy, so a copy never claims to be configured
// without a compiled stream of its own.
IG_FIELDS(igVertexStream) = {
    IG_FIELD(igRawRefMetaField, _stream).transient().deepCopy(igMetaField::kCopyReset),
    IG_FIELD(igBoolMetaField, _isConfigured).transient().deepCopy(igMetaField::kCopyReset),
    IG_FIELD(igObjectRefMetaField, _vertexDataList),
    IG_FIELD(igEnumMetaField, _accessMode).metaEnum(&getMetaEnum_IG_VERTEX_ACCESS_MODE, IG_VERTEX_ACCESS_READ_WRITE),
    IG_FIELD(igEnumMetaField, _primitive).metaEnum(&getMetaEnum_IG_GFX_DRAW, IG_GFX_DRAW_POINTS),
    IG_FIELD(igEnumMetaField, _streamMode)
        .metaEnum(&getMetaEnum_IG_VERTEX_STREAM_COMPILE_MODE, IG_VERTEX_STREAM_COMPILE_ALL),
    IG_FIELD(igBoolMetaField, _vertexShaderBlendingState),
};
IG_DEFINE_META(igVertexStream, igNamedObject, .fields = &igVertexStream::_fields, .fieldSetup = &setupVertexStreamClass,
               .libraryGuard = &igGfxLibraryGuard)

void* igVertexStream::getStream() { return _stream; }

int igVertexStream::lockComponent(igVertexDataAccess&) { return 0; }

void igVertexStream::unlockComponent(igVertexDataAccess&) {}

int igVertexStream::configure(igVertexDataList*, unsigned int, igPrimLengthArray*, igVisualContext*) { return 0; }

// Detaches the list before releasing it, so the member never points at a list whose count was
// given up. The stream pointer is only cleared, not freed; the access mode, primitive and stream
// mode stay as set.
void igVertexStream::reset() {
  _isConfigured = false;
  igVertexDataList* list = _vertexDataList;
  _vertexDataList = nullptr;
  igObject::releaseIfSet(list);
  _stream = nullptr;
}

}  // namespace Gap::Gfx

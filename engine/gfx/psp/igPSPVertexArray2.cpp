#include "engine/gfx/psp/igPSPVertexArray2.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

using namespace Core;

namespace {
void setupPSPVertexArray2Class() { igPSPVertexArray2::_Meta->_writeProxy = &igVertexArray2::getClassMeta; }
}  // namespace

IG_DEFINE_META(igPSPVertexArray2, igVertexArray2, .fieldSetup = &setupPSPVertexArray2Class,
               .libraryGuard = &igGfxLibraryGuard)

void igPSPVertexArray2::userRelease() {
  unprepare();
  igVertexArray2::userRelease();
}

IG_GFX_DRAW igPSPVertexArray2::streamPrimitive(IG_GFX_DRAW type, igPrimLengthArray* lengths) {
  (void)lengths;
  return type;
}

int igPSPVertexArray2::prepare(IG_GFX_DRAW type, unsigned int word, igPrimLengthArray* lengths,
                               igVisualContext* context) {
  if (!_vertexStream) {
    igObject* created = igMetaObject::createInstance(igVertexStream::getClassMeta(), getMemoryPool());
    _vertexStream = static_cast<igVertexStream*>(created);
  }
  (void)type;
  (void)word;
  (void)lengths;
  (void)context;
  return 1;
}

void igPSPVertexArray2::unprepare() {
  if (_vertexStream) _vertexStream->reset();
}

}  // namespace Gap::Gfx

/*
 * Compiles a vertex array's data into a vertex stream for the context that draws it. prepare()
 * creates the stream on first use, collects the vertex data, picks the primitive with
 * streamPrimitive(), attaches a volume list found among the array's objects and then configures
 * the stream. While the stream is marked configured, later calls return at once, until unprepare()
 * resets it. userRelease() does that reset before the base class's release.
 */
#include "engine/gfx/psp/igPSPVertexArray2.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/geometry/igPrimLengthArray.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igVolumeLists.h"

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
  // A single strip needs no multiple draw, and a type that already carries the flag is kept. Three
  // triangle strips become IG_GFX_DRAW_DRAWMULTIPLE + 1, while types without a case below stay as
  // they are however many lengths there are.
  if (!lengths || lengths->_numStrips <= 1 || (type & IG_GFX_DRAW_DRAWMULTIPLE)) return type;
  switch (type) {
    case IG_GFX_DRAW_LINE_STRIP:
      return IG_GFX_DRAW_DRAWMULTIPLE;
    case IG_GFX_DRAW_TRIANGLE_STRIP:
      return static_cast<IG_GFX_DRAW>(IG_GFX_DRAW_DRAWMULTIPLE + 1);
    case IG_GFX_DRAW_TRIANGLE_FAN:
      return static_cast<IG_GFX_DRAW>(IG_GFX_DRAW_DRAWMULTIPLE + 2);
    default:
      return type;
  }
}

int igPSPVertexArray2::prepare(IG_GFX_DRAW type, unsigned int word, igPrimLengthArray* lengths,
                               igVisualContext* context) {
  // A stream is compiled for the context that draws it.
  if (!context) return 0;
  if (!_vertexStream) {
    _vertexStream =
        static_cast<igVertexStream*>(igMetaObject::createInstance(igVertexStream::getClassMeta(), getMemoryPool()));
    if (!_vertexStream) return 0;
  }
  // Type, word and lengths are not compared with those of the earlier call, so changed ones take
  // effect only after unprepare().
  if (_vertexStream->_isConfigured) return 1;
  igSmartPointer<igVertexDataList> data;
  data.adopt(
      static_cast<igVertexDataList*>(igMetaObject::createInstance(igVertexDataList::getClassMeta(), getMemoryPool())));
  if (!data) return 0;
  collectVertexData(data, kPlatformTarget);
  _vertexStream->_primitive = streamPrimitive(type, lengths);
  // A bounding-volume list among the array's objects culls the stream's
  // draws (not for a stream that is only read).
  auto* console = context && context->isOfType(igPSPVisualContext::getClassMeta())
                      ? static_cast<igPSPVisualContext*>(context)
                      : nullptr;
  auto* stream = _vertexStream->isOfType(igPSPVertexStream::getClassMeta())
                     ? static_cast<igPSPVertexStream*>(_vertexStream)
                     : nullptr;
  Math::igVolumeList* volumes = nullptr;
  if (stream && stream->_accessMode != IG_VERTEX_ACCESS_READ) {
    // Stops at the first volume list found; further ones are ignored.
    for (int i = 0; _objList && i < _objList->_count && !volumes; ++i) {
      Core::igObject* object = _objList->get(i);
      if (object && object->isOfType(Math::igVolumeList::getClassMeta()))
        volumes = static_cast<Math::igVolumeList*>(object);
    }
    if (volumes) {
      // The reference is taken before the old one is released, because the stream may already hold
      // this same list.
      volumes->addRef();
      igObject::releaseIfSet(stream->_cacheVolumeList);
      stream->_cacheVolumeList = volumes;
      if (console) console->setVolumeList(volumes);
    }
  }
  const int configured = _vertexStream->configure(data, word, lengths, context);
  // A render list recorded from the stream replaces its volume list.
  if (volumes && stream->_renderListHandle >= 0) {
    // The context is touched only if it still uses this list.
    if (console && console->_volumeList == volumes) {
      console->setVolumeList(nullptr);
      console->_dirtyState &= ~igPSPVisualContext::kDirtyCullingVolume;
    }
    igObject::releaseIfSet(stream->_cacheVolumeList);
    stream->_cacheVolumeList = nullptr;
    // A later prepare() then does not find this list again.
    _objList->remove(volumes);
  }
  // Draws through the context read the array from stream slot 0.
  if (configured) context->setVertexArray2(this, 0);
  return configured;
}

void igPSPVertexArray2::unprepare() {
  // The stream object itself is kept, and prepare() configures it again instead of creating
  // another.
  if (_vertexStream) _vertexStream->reset();
}

}  // namespace Gap::Gfx

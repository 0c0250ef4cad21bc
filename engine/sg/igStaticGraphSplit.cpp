// The low-level compile's matrix split: a draw whose vertex array stores
// its positions scaled or offset is drawn with the world matrix times its
// own decode matrix, so it needs a world-matrix block of its own.
#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igGeometryAttr2.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/psp/igPSPVertexStream.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igStaticGraph.h"
#include "engine/sg/igStoreTransform.h"

namespace Gap::Sg {

using namespace Core;

namespace {

// A draw whose positions need a decode matrix.
bool needsDecodeMatrix(igObject* attr) {
  if (!attr || !attr->isOfType(Attrs::igGeometryAttr2::getClassMeta())) return false;
  Gfx::igVertexArray2* array = static_cast<Attrs::igGeometryAttr2*>(attr)->_vertexArray;
  Gfx::igVertexStream* stream = array ? array->_vertexStream : nullptr;
  return stream && stream->isOfType(Gfx::igPSPVertexStream::getClassMeta()) &&
         static_cast<Gfx::igPSPVertexStream*>(stream)->hasDequantisation();
}

struct Recorder {
  igModelViewTransformRecorder* node;
  igGroup* parent;
};

// The model-view recorders below `group`, depth first, with their parents.
void collectRecorders(igGroup* group, std::vector<Recorder>& found) {
  igNodeList* children = group->_childList;
  for (int i = 0; children && i < children->getCount(); ++i) {
    igNode* child = children->getNode(i);
    if (child && child->isOfType(igModelViewTransformRecorder::getClassMeta()))
      found.push_back({static_cast<igModelViewTransformRecorder*>(child), group});
    if (child && child->isOfType(igGroup::getClassMeta())) collectRecorders(static_cast<igGroup*>(child), found);
  }
}

}  // namespace

void igStaticGraph::splitAfter(int start, igNode* owner, igGroup* parent) {
  Attrs::igNonRefCountedAttrList* contents = _displayListAttr->_contents;
  bool first = true;
  for (int i = start + 1; i < _attributes->getCount(); ++i) {
    igObject* attr = _attributes->get(i);
    if (attr && attr->isOfType(Attrs::igModelViewMatrixAttr::getClassMeta())) return;
    if (!attr || !attr->isOfType(Attrs::igGeometryAttr2::getClassMeta())) continue;
    if (first) {
      // The first draw keeps the owner's matrix.
      first = false;
      continue;
    }
    if (!needsDecodeMatrix(attr)) continue;
    auto* matrix = Attrs::igModelViewMatrixAttr::instantiateFromPool(getMemoryPool());
    auto* recorder = igModelViewTransformRecorder::instantiateFromPool(getMemoryPool());
    if (!matrix || !recorder) {
      igObject::releaseIfSet(matrix);
      igObject::releaseIfSet(recorder);
      return;
    }
    igObject* inserted = matrix;
    _attributes->retainRange(0, 1, &inserted);
    _attributes->insertAt(i, 1, &inserted);
    for (int at = 0; contents && at < contents->getCount(); ++at) {
      if (contents->get(at) != attr) continue;
      contents->insertAt(at, 1, &inserted);
      break;
    }
    recorder->setName(owner->getName());
    recorder->_attr = matrix;  // the recorder keeps the creation's reference
    parent->appendChild(recorder);
    recorder->release();
    ++i;  // past the draw
  }
}

void igStaticGraph::splitMatrices() {
  if (!_attributes || !_transformGraph) return;
  // The recorders the split adds join the same parents: collect first.
  std::vector<Recorder> found;
  collectRecorders(_transformGraph, found);
  for (const Recorder& recorder : found) {
    const int at = recorder.node->_attr ? _attributes->indexOf(recorder.node->_attr) : -1;
    if (at >= 0) splitAfter(at, recorder.node, recorder.parent);
  }
  // The draws before any matrix, under the transform graph's place.
  if (_transformGraph->getParentCount() > 0) {
    if (igGroup* parent = _transformGraph->getParent(0)) splitAfter(-1, _transformGraph, parent);
  }
}

}  // namespace Gap::Sg

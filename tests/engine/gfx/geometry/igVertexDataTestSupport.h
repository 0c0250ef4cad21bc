// Stream arrays for tests: vertex data over new typed lists.
#pragma once

#include <cstring>

#include "engine/core/object/igDataList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/geometry/igVertexData.h"

namespace Gap::Gfx::testing {

// Vertex data of `componentSize` elements a vertex over a new list of
// `meta` holding `count` elements of `bytes`, appended to the array's
// objects (which hold it).
inline igVertexData* addVertexData(igVertexArray2* array, IG_VERTEX_COMPONENT_TYPE type, Core::igMetaObject* meta,
                                   const void* bytes, int count, unsigned int componentSize = 1) {
  auto* data = static_cast<igVertexData*>(Core::igMetaObject::createInstance(igVertexData::getClassMeta()));
  auto* list = static_cast<Core::igDataList*>(Core::igMetaObject::createInstance(meta));
  list->setCount(count, list->getElementSize());
  std::memcpy(list->getData(), bytes, static_cast<size_t>(count * list->getElementSize()));
  data->_data = list;
  data->_componentType = type;
  data->_componentSize = componentSize;
  array->_objList->append(data);
  data->release();
  return data;
}

}  // namespace Gap::Gfx::testing

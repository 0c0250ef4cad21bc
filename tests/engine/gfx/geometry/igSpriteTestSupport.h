// Sprite arrays for tests: per-sprite vertex data over new typed lists.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/gfx/geometry/igSpriteArray2.h"

namespace Gap::Gfx::testing {

// Vertex data of the type and index over a new list of class List holding
// the elements, appended to the array's objects (which hold it).
template <class List, class Element>
igVertexData* addSpriteData(igSpriteArray2* sprites, IG_VERTEX_COMPONENT_TYPE type, unsigned int index,
                            const std::vector<Element>& elements) {
  static_assert(sizeof(Element) == List::kElementSize);
  List* list = List::instantiateFromPool(nullptr);
  EXPECT_EQ(list->setCount(static_cast<int>(elements.size()), List::kElementSize), 0);
  if (!elements.empty()) std::memcpy(list->getData(), elements.data(), elements.size() * sizeof(Element));
  igVertexData* data = igVertexData::instantiateFromPool(nullptr);
  data->_data = list;
  data->_componentType = type;
  data->_componentIndex = index;
  sprites->_objList->append(data);
  data->release();
  return data;
}

}  // namespace Gap::Gfx::testing

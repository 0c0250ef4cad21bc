// Geometry read from a file whose counts, indices, strip lengths and active
// vertex count claim far more than the vertices it holds: every walk, draw
// and blend stays inside the vertices present (the ASan build checks the
// reads), in both byte orders.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igGeometryAttr1_5.h"
#include "engine/attrs/igGeometryAttr2.h"
#include "engine/attrs/igMorphedGeometryAttr2.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/math/igRay.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"
#include "tests/engine/attrs/igGeometryAttrTestSupport.h"
#include "tools/igbgen/igbFileBytes.h"

namespace Gap::Attrs::testing {
namespace {

using Gfx::RecordingVisualContext;
using Math::igVec3f;

// Writes the object and reads the file back: the first object of `meta`
// (counted; null when none), with its directory kept in `directory`.
Core::igObject* roundTrip(Core::igObject* object, Core::igMetaObject* meta, bool swap, Core::igIGBFile*& directory) {
  int size = 0;
  const std::string bytes = Core::igbgen::writeObjectBytes(object, "hostile", swap, &size);
  if (size <= 0) return nullptr;
  int result = 0;
  directory = Core::igbgen::readDirectoryBytes(bytes.data(), bytes.size(), "hostile.igb", &result);
  if (!directory) return nullptr;
  for (int i = 0; i < directory->getEntryCount(); ++i) {
    if (!directory->getEntry(i)->isOfType(Core::igObjectDirEntry::getClassMeta())) continue;
    auto* read = static_cast<Core::igObject*>(directory->getRef(i));
    if (read && read->isOfType(meta)) return read;
  }
  return nullptr;
}

// A square of two triangles, as a strip of 4 vertices.
const Vectors kSquare = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};

TEST(igGeometryHostileFileTest, OlderLayoutGeometryWalksOnlyTheVerticesPresent) {
  startAttrsCore();
  for (const bool swap : {false, true}) {
    SCOPED_TRACE(swap);
    RecordingVisualContext::clearAll();
    RecordingVisualContext* context = newRecordingContext();
    igGeometryAttrList* list = igGeometryAttrList::instantiateFromPool(nullptr);
    // Strips in the older layout: three lengths, the second far past the vertices.
    igGeometryAttr1_5* strips = igGeometryAttr1_5::instantiateFromPool(nullptr);
    strips->_vertexArray = makeVertices(kSquare);
    strips->_primType = Gfx::IG_GFX_DRAW_TRIANGLE_STRIP;
    strips->_numPrims = 50;
    strips->_primLengths = Core::igUnsignedIntList::instantiateFromPool(nullptr);
    strips->_primLengths->setCount(3);
    const unsigned int lengths[] = {4, 100000, 3};
    std::memcpy(strips->_primLengths->getData(), lengths, sizeof lengths);
    strips->_dPdt = Math::igVec3fList::instantiateFromPool(nullptr);
    strips->_dPdt->setCount(9, 12);  // more binormals than vertices
    // An indexed list: a count past its indices, an index past its vertices.
    igGeometryAttr1_5* indexed = igGeometryAttr1_5::instantiateFromPool(nullptr);
    indexed->_vertexArray = makeVertices(kSquare);
    indexed->_indexArray = makeIndices({0, 1, 2, 1, 60000, 2, 1, 3, 2});
    indexed->_primType = Gfx::IG_GFX_DRAW_TRIANGLES;
    indexed->_numPrims = 1000;
    indexed->_offset = 1;
    for (igGeometryAttr1_5* g : {strips, indexed}) {
      list->append(g);
      g->release();
    }
    Core::igIGBFile* directory = nullptr;
    auto* read = static_cast<igGeometryAttrList*>(roundTrip(list, igGeometryAttrList::getClassMeta(), swap, directory));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->getCount(), 2);
    auto* readStrips = static_cast<igGeometryAttr1_5*>(read->get(0));
    auto* readIndexed = static_cast<igGeometryAttr1_5*>(read->get(1));

    EXPECT_EQ(readStrips->getStripLength(1), 100000u) << "the older lengths were converted";
    EXPECT_EQ(readStrips->_dPdt, nullptr);
    EXPECT_EQ(readStrips->getVertexCount(), 100007u) << "a sum of lengths, nothing read past them";
    igVec3f min, max;
    readStrips->getBound(min, max);
    EXPECT_EQ(max.x, 1.0f);
    EXPECT_EQ(max.y, 1.0f);
    readIndexed->getBound(min, max);
    EXPECT_EQ(min.x, 0.0f) << "index 60000 left out";
    EXPECT_EQ(max.y, 1.0f);
    EXPECT_EQ(readIndexed->getVertexCount(), 3u);

    auto* ray = Math::igRay::instantiateFromPool(nullptr);
    ray->_pos.set(0.2f, 0.2f, 5);
    ray->_dir.set(0, 0, -1);
    ray->_len = 10;
    igVec3f hit, normal;
    int prim = -1, vertex = -1;
    EXPECT_EQ(readStrips->findIntersection(ray, hit, normal, prim, vertex, Math::igRay::kBothSides, true), 1);
    EXPECT_EQ(readStrips->findIntersection(ray, hit, normal, prim, vertex, Math::igRay::kBothSides, true), 0);
    // Indices count from vertex 1: the first triangle is hit; the second names
    // index 60000 and the third vertex 1 + 3, both past the vertices.
    ray->_pos.set(0.6f, 0.6f, 5);
    prim = vertex = -1;
    EXPECT_EQ(readIndexed->findIntersection(ray, hit, normal, prim, vertex, Math::igRay::kBothSides, true), 1);
    EXPECT_EQ(prim, 0);
    EXPECT_EQ(readIndexed->findIntersection(ray, hit, normal, prim, vertex, Math::igRay::kBothSides, true), 0);
    EXPECT_EQ(prim, 3) << "the walk ends with the nine indices";
    ray->release();

    readStrips->apply(context);
    readIndexed->apply(context);
    list->release();
    directory->release();
    context->release();
  }
}

TEST(igGeometryHostileFileTest, AMorphBlendsOnlyTheVerticesPresent) {
  startAttrsCore();
  for (const bool swap : {false, true}) {
    SCOPED_TRACE(swap);
    RecordingVisualContext::clearAll();
    RecordingVisualContext* context = newRecordingContext();
    igMorphedGeometryAttr2* morph = igMorphedGeometryAttr2::instantiateFromPool(nullptr);
    morph->_geometry = igGeometryAttr2::instantiateFromPool(nullptr);
    Gfx::igVertexArray2* drawn = streamArray({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}});
    morph->_geometry->setVertexArray(drawn);
    drawn->release();
    morph->_geometry->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLES, 1, 0);
    morph->_morphVertexArrayList->_baseVertexArray = streamArray({{0, 0, 0}, {1, 0, 0}});
    morph->_morphVertexArrayList->_activeVertexCount = 100000;
    Gfx::igVertexArray2* target = streamArray({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    morph->_morphVertexArrayList->append(target);
    target->release();

    Core::igIGBFile* directory = nullptr;
    auto* read =
        static_cast<igMorphedGeometryAttr2*>(roundTrip(morph, igMorphedGeometryAttr2::getClassMeta(), swap, directory));
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->_geometry, nullptr);
    EXPECT_EQ(read->_morphVertexArrayList->_activeVertexCount, 100000);
    read->configure(context);
    read->setTarget(0, 0);
    read->setTargetCount(1);
    read->setCoefficient(0, 3.0f);
    read->apply(context);
    const Vectors blended = readComponent(read->_geometry->_vertexArray, Gfx::IG_VERTEX_COMPONENT_POSITION, 3);
    ASSERT_EQ(blended.size(), 3u);
    EXPECT_EQ(blended[1].x, 1.0f);
    EXPECT_EQ(blended[1].z, 3.0f);
    EXPECT_EQ(blended[2].x, 9.0f) << "the base holds two vertices: the third is not written";
    morph->release();
    directory->release();
    context->release();
  }
}

}  // namespace
}  // namespace Gap::Attrs::testing

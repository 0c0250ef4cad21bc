// Curved-surface patches on the generic rendering context: one bicubic
// Bezier patch of 4 x 4 control points, tessellated on the processor into a
// temporary indexed triangle mesh and drawn through the context's own draw
// operations.
#include <cmath>
#include <cstdint>

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/math/igVec2f.h"
#include "engine/math/igVec3f.h"

namespace Gap::Gfx {

namespace {

constexpr int kPatchOrder = 4;
constexpr int kPatchControlPoints = kPatchOrder * kPatchOrder;
// The temporary mesh is indexed with 16 bits.
constexpr long kMaxPatchVertices = 0x10000;

// The four cubic Bernstein weights at t.
void patchBernstein(float t, float weights[kPatchOrder]) {
  const float s = 1.0f - t;
  weights[0] = s * s * s;
  weights[1] = 3.0f * t * s * s;
  weights[2] = 3.0f * t * t * s;
  weights[3] = t * t * t;
}

// (c - a) x (b - a), normalised; the zero vector for a degenerate cell.
Math::igVec3f patchCellNormal(const Math::igVec3f& a, const Math::igVec3f& b, const Math::igVec3f& c) {
  const Math::igVec3f d1{c.x - a.x, c.y - a.y, c.z - a.z};
  const Math::igVec3f d2{b.x - a.x, b.y - a.y, b.z - a.z};
  Math::igVec3f n;
  Math::igVec3f::cross(n, d1, d2);
  const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (length > 0.0f) n.set(n.x / length, n.y / length, n.z / length);
  return n;
}

// Each byte channel of each control colour scaled by the column weight and
// truncated, then by the row weight and truncated again; the terms added as
// bytes per channel.
uint32_t patchColor(const uint32_t control[kPatchControlPoints], const float bu[kPatchOrder],
                    const float bv[kPatchOrder]) {
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t channel = 0;
    for (int r = 0; r < kPatchOrder; ++r) {
      for (int c = 0; c < kPatchOrder; ++c) {
        const float byte = static_cast<float>((control[kPatchOrder * r + c] >> shift) & 0xFFu);
        const auto column = static_cast<uint32_t>(byte * bu[c]);
        channel += static_cast<uint32_t>(static_cast<float>(column) * bv[r]);
      }
    }
    result |= (channel & 0xFFu) << shift;
  }
  return result;
}

}  // namespace

bool igVisualContext::patchFits(int uCount, int vCount, unsigned int available) {
  return uCount > 0 && vCount > 0 && static_cast<int64_t>(uCount) * vCount <= available;
}

void igVisualContext::drawPatch(IG_GFX_DRAW_PATCH, int uCount, int vCount, unsigned int) {
  if (uCount != kPatchOrder || vCount != kPatchOrder) return;
  igVertexArray* bound = getVertexArray();
  if (!bound || !bound->isOfType(igVertexArray1_1::getClassMeta())) return;
  auto* source = static_cast<igVertexArray1_1*>(bound);
  // Fewer control points than the patch reads, or a division whose grid
  // cannot be indexed with 16 bits, draws nothing.
  const int nu = _patchDivU;
  const int nv = _patchDivV;
  if (!patchFits(uCount, vCount, source->_numVerts) || nu < 1 || nv < 1) return;
  const long vertexCount = (static_cast<long>(nu) + 1) * (static_cast<long>(nv) + 1);
  if (vertexCount > kMaxPatchVertices) return;

  igVertexFormat format = *source->getVertexFormat();
  format._value |= igVertexFormat::kNormals;
  Core::igSmartPointer<igVertexArray1_1> mesh;
  mesh.adopt(static_cast<igVertexArray1_1*>(Core::igMetaObject::createInstance(igVertexArray1_1::getClassMeta())));
  if (!mesh || !mesh->configureFormat(&format, static_cast<unsigned int>(vertexCount), 0)) return;
  const int cellCount = nu * nv;
  Core::igSmartPointer<igIndexArray> indices;
  indices.adopt(static_cast<igIndexArray*>(Core::igMetaObject::createInstance(igIndexArray::getClassMeta())));
  if (!indices || !indices->configure(static_cast<unsigned int>(cellCount * 6), 0, IG_GFX_INDEX_SIZE_16_BIT)) return;

  const bool colors = format.hasColors();
  const bool coords = format.getTextureSetCount() > 0;
  Math::igVec3f points[kPatchControlPoints];
  uint32_t controlColors[kPatchControlPoints] = {};
  Math::igVec2f controlCoords[kPatchControlPoints] = {};
  for (int k = 0; k < kPatchControlPoints; ++k) {
    source->getPosition(k, &points[k]);
    if (colors) controlColors[k] = source->getColor(k);
    if (coords) source->getTextureCoord(0, k, &controlCoords[k]);
  }

  for (int i = 0; i <= nv; ++i) {
    float bv[kPatchOrder];
    patchBernstein(static_cast<float>(i) / static_cast<float>(nv), bv);
    for (int j = 0; j <= nu; ++j) {
      float bu[kPatchOrder];
      patchBernstein(static_cast<float>(j) / static_cast<float>(nu), bu);
      Math::igVec3f position{0.0f, 0.0f, 0.0f};
      Math::igVec2f coord{0.0f, 0.0f};
      for (int r = 0; r < kPatchOrder; ++r) {
        for (int c = 0; c < kPatchOrder; ++c) {
          const float w = bu[c] * bv[r];
          const int k = kPatchOrder * r + c;
          position.set(position.x + points[k].x * w, position.y + points[k].y * w, position.z + points[k].z * w);
          coord.x += controlCoords[k].x * w;
          coord.y += controlCoords[k].y * w;
        }
      }
      const unsigned int vertex = j + i * (nu + 1);
      mesh->setPosition(vertex, position);
      if (colors) mesh->setColor(vertex, patchColor(controlColors, bu, bv));
      if (coords) mesh->setTextureCoord(0, vertex, coord);
    }
  }

  unsigned int next = 0;
  for (int i = 0; i < nv; ++i) {
    for (int j = 0; j < nu; ++j) {
      const unsigned int a = j + i * (nu + 1);
      const unsigned int b = a + 1;
      const unsigned int c = a + (nu + 1);
      for (unsigned int index : {a, c, b, c, c + 1, b}) indices->setIndex16(next++, index);
      // A vertex keeps the normal of the last cell that touches it.
      Math::igVec3f pa;
      Math::igVec3f pb;
      Math::igVec3f pc;
      mesh->getPosition(a, &pa);
      mesh->getPosition(b, &pb);
      mesh->getPosition(c, &pc);
      const Math::igVec3f normal = patchCellNormal(pa, pb, pc);
      for (unsigned int corner : {a, b, c, c + 1}) mesh->setNormal(corner, normal);
    }
  }

  // The bound arrays are held while the temporary ones are drawn, so that
  // binding the temporary ones cannot free them.
  Core::igSmartPointer<igVertexArray> keptVertices(bound);
  Core::igSmartPointer<igIndexArray> keptIndices(getIndexArray());
  setVertexArray(mesh.get());
  setIndexArray(indices.get());
  drawPrimitivesDefault(IG_GFX_DRAW_TRIANGLES, 2 * cellCount, 0, 0, static_cast<int>(vertexCount) - 1);
  setVertexArray(keptVertices.get());
  setIndexArray(keptIndices.get());
  // The graphics engine has consumed the temporary arrays before they go.
  flush();
}

void igVisualContext::setPatchDivision(int u, int v) {
  _patchDivU = u;
  _patchDivV = v;
}

void igVisualContext::getPatchDivision(int& u, int& v) {
  u = _patchDivU;
  v = _patchDivV;
}

}  // namespace Gap::Gfx

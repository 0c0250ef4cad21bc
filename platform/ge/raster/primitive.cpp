// Primitive assembly: vertex fetch from console memory (indexed or not), near-plane and
// guard-band clipping, face culling, flat shading, projection to the screen, and the box test.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/ge/raster/machine.h"
#include "platform/ge/raster/rasterize.h"
#include "platform/ge/raster/vertex.h"

namespace platform::ge {

namespace {

enum Primitive { kPoints, kLines, kLineStrip, kTriangles, kTriangleStrip, kTriangleFan, kSprites };

// Clip-space planes a visible point keeps on the positive side: the near plane, w > 0, and a
// guard band of 16 viewports around the view so that screen coordinates stay small.
constexpr float kGuardBand = 16.0f;
constexpr int kPlaneCount = 6;
float planeDistance(int plane, const ClipVertex& v) {
  switch (plane) {
    case 0:
      return v.z + v.w;
    case 1:
      return v.w - 1.0e-5f;
    case 2:
      return kGuardBand * v.w - v.x;
    case 3:
      return kGuardBand * v.w + v.x;
    case 4:
      return kGuardBand * v.w - v.y;
    default:
      return kGuardBand * v.w + v.y;
  }
}

// Bit n set: the point lies outside plane n (NaN counts as outside).
inline int outcode(const ClipVertex& v) {
  float band = kGuardBand * v.w;
  return (v.z + v.w >= 0 ? 0 : 1) | (v.w - 1.0e-5f >= 0 ? 0 : 2) | (band - v.x >= 0 ? 0 : 4) |
         (band + v.x >= 0 ? 0 : 8) | (band - v.y >= 0 ? 0 : 16) | (band + v.y >= 0 ? 0 : 32);
}

ClipVertex lerp(const ClipVertex& a, const ClipVertex& b, float t) {
  ClipVertex out;
  const float* pa = &a.x;
  const float* pb = &b.x;
  float* po = &out.x;
  static_assert(sizeof(ClipVertex) == 15 * sizeof(float));
  for (int i = 0; i < 15; ++i) po[i] = pa[i] + (pb[i] - pa[i]) * t;
  return out;
}

// No value is infinite or NaN: no value has all exponent bits set. Tested on the bits, four
// values a time, with no branch per value.
bool finite(const ClipVertex& v) {
  static_assert(sizeof(ClipVertex) == 60);
  const __m128i exponent = _mm_set1_epi32(0x7F800000);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&v);
  __m128i special = _mm_setzero_si128();
  for (int offset : {0, 16, 32, 44}) {  // the last four overlap the third: 15 values
    __m128i bits = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + offset)), exponent);
    special = _mm_or_si128(special, _mm_cmpeq_epi32(bits, exponent));
  }
  return _mm_movemask_epi8(special) == 0;
}

class Assembler {
 public:
  Assembler(Machine& m, const VertexFormat& format)
      : m_(m), p_(m.pipeline), format_(format), stage_(m), transform_(!format.through) {
    texWidth_ = static_cast<float>(p_.levels[0].width);
    texHeight_ = static_cast<float>(p_.levels[0].height);
    cull_ = (m.regs[0x1D] & 1) && !p_.clearMode;
    cullClockwise_ = !(m.regs[0x9B] & 1);
    // Smooth-shaded triangles keep their vertices' values: those are checked once, here.
    checkedVertices_ = transform_ && p_.gouraud;
  }

  // The vertex after transform. A vertex with a value that is not finite gets a w of NaN when
  // the vertices are checked here, so that every triangle using it goes to the clipper (whose
  // checks drop it).
  ClipVertex transform(const uint8_t* bytes) const {
    RawVertex raw;
    readVertex(format_, bytes, raw);
    ClipVertex v = stage_.process(raw);
    if (checkedVertices_ && !finite(v)) v.w = std::numeric_limits<float>::quiet_NaN();
    return v;
  }

  // Smooth-shaded triangles keep their vertices' values, so that a vertex shared by several
  // of them is projected once: here, for every vertex of `vertices` (the primitive's, in
  // slots). Flat shading gives each triangle its own colours: nothing is shared then.
  void shareVertices(const std::vector<ClipVertex>& vertices, std::vector<ScreenVertex>& screen,
                     std::vector<uint8_t>& outcodes) {
    vertices_ = vertices.data();
    shared_ = p_.gouraud;
    if (!shared_) return;
    screen.resize(vertices.size());
    outcodes.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
      const ClipVertex& v = vertices[i];
      outcodes[i] = static_cast<uint8_t>(transform_ ? outcode(v) : 0);
      screenPosition(v, screen[i]);
      attributes(v, true, screen[i]);
    }
    screen_ = screen.data();
    outcodes_ = outcodes.data();
  }

  // The triangle of the vertices in slots a, b and c.
  void triangle(uint32_t a, uint32_t b, uint32_t c) {
    if (shared_) return sharedTriangle(a, b, c);
    ClipVertex flatA = vertices_[a], flatB = vertices_[b];
    flatten(vertices_[c], flatA, flatB);
    shadedTriangle(flatA, flatB, vertices_[c]);
  }

  void line(ClipVertex a, ClipVertex b) {
    if (!p_.gouraud) flatten(b, a, a);
    if (!finite(a) || !finite(b)) return;
    if (transform_) {
      for (int plane = 0; plane < kPlaneCount; ++plane) {
        float da = planeDistance(plane, a), db = planeDistance(plane, b);
        if (da < 0 && db < 0) return;
        if (da < 0) a = lerp(a, b, da / (da - db));
        if (db < 0) b = lerp(a, b, da / (da - db));
      }
    }
    work(rasterLine(p_, project(a, true), project(b, true)));
  }

  // A smooth-shaded triangle of shared vertices: the same as shadedTriangle, with the
  // projections made once per vertex.
  void sharedTriangle(uint32_t a, uint32_t b, uint32_t c) {
    if (outcodes_[a] | outcodes_[b] | outcodes_[c]) return shadedTriangle(vertices_[a], vertices_[b], vertices_[c]);
    const ScreenVertex* screen[3] = {&screen_[a], &screen_[b], &screen_[c]};
    if (culled(screen, 3)) return;
    if (!checkedVertices_ && (!finite(vertices_[a]) || !finite(vertices_[b]) || !finite(vertices_[c]))) return;
    work(rasterTriangle(p_, *screen[0], *screen[1], *screen[2]));
  }

  // A triangle whose colours are final.
  void shadedTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c) {
    // Triangles wholly inside every plane (nearly all) skip the clipper, and are culled before
    // their attributes are checked and projected (culling draws nothing either way).
    int outside = transform_ ? outcode(a) | outcode(b) | outcode(c) : 0;
    if (!outside) {
      ScreenVertex screen[3];
      screenPosition(a, screen[0]);
      screenPosition(b, screen[1]);
      screenPosition(c, screen[2]);
      const ScreenVertex* corners[3] = {&screen[0], &screen[1], &screen[2]};
      if (culled(corners, 3)) return;
      if (!checkedVertices_ && (!finite(a) || !finite(b) || !finite(c))) return;
      attributes(a, true, screen[0]);
      attributes(b, true, screen[1]);
      attributes(c, true, screen[2]);
      work(rasterTriangle(p_, screen[0], screen[1], screen[2]));
      return;
    }
    if (!finite(a) || !finite(b) || !finite(c)) return;
    ClipVertex polygon[3 + kPlaneCount];
    ClipVertex scratch[3 + kPlaneCount];
    polygon[0] = a, polygon[1] = b, polygon[2] = c;
    int count = 3;
    for (int plane = 0; plane < kPlaneCount && count >= 3; ++plane) {
      if (!(outside & (1 << plane))) continue;
      int out = 0;
      for (int i = 0; i < count; ++i) {
        const ClipVertex& from = polygon[i];
        const ClipVertex& to = polygon[(i + 1) % count];
        float df = planeDistance(plane, from), dt = planeDistance(plane, to);
        if (df >= 0) scratch[out++] = from;
        if ((df >= 0) != (dt >= 0)) scratch[out++] = lerp(from, to, df / (df - dt));
      }
      std::copy(scratch, scratch + out, polygon);
      count = out;
    }
    if (count < 3) return;
    ScreenVertex screen[3 + kPlaneCount];
    const ScreenVertex* corners[3 + kPlaneCount];
    for (int i = 0; i < count; ++i) {
      screen[i] = project(polygon[i], true);
      corners[i] = &screen[i];
    }
    if (culled(corners, count)) return;
    for (int i = 1; i + 1 < count; ++i) work(rasterTriangle(p_, screen[0], screen[i], screen[i + 1]));
  }

  void point(const ClipVertex& a) {
    if (!finite(a)) return;
    if (transform_) {
      for (int plane = 0; plane < kPlaneCount; ++plane) {
        if (planeDistance(plane, a) < 0) return;
      }
    }
    work(rasterPoint(p_, project(a, true)));
  }

  void sprite(const ClipVertex& a, const ClipVertex& b) {
    if (!finite(a) || !finite(b)) return;
    if (transform_) {
      for (int plane = 0; plane < kPlaneCount; ++plane) {
        if (planeDistance(plane, a) < 0 || planeDistance(plane, b) < 0) return;
      }
    }
    work(rasterSprite(p_, project(a, false), project(b, false)));
  }

 private:
  // Face culling of a convex polygon on the screen (y down): clockwise faces when the front
  // face bit is 0, the others when it is 1.
  bool culled(const ScreenVertex* const* screen, int count) const {
    if (!cull_) return false;
    float area = 0.0f;
    for (int i = 0; i < count; ++i) {
      const ScreenVertex& s = *screen[i];
      const ScreenVertex& t = *screen[(i + 1) % count];
      area += s.x * t.y - t.x * s.y;
    }
    return cullClockwise_ ? area > 0.0f : area < 0.0f;
  }

  // Flat shading: every vertex takes the colours of the primitive's last one.
  static void flatten(const ClipVertex& last, ClipVertex& a, ClipVertex& b) {
    std::copy(last.color, last.color + 4, a.color);
    std::copy(last.color, last.color + 4, b.color);
    std::copy(last.specular, last.specular + 3, a.specular);
    std::copy(last.specular, last.specular + 3, b.specular);
  }

  // The screen position alone.
  void screenPosition(const ClipVertex& v, ScreenVertex& s) const {
    if (transform_) {
      float iw = 1.0f / v.w;
      const float* vp = p_.viewport;
      s.x = vp[3] + vp[0] * v.x * iw - p_.offsetX;
      s.y = vp[4] + vp[1] * v.y * iw - p_.offsetY;
    } else {
      s.x = v.x;
      s.y = v.y;
    }
  }

  // Screen position and attributes; `perspective` divides the texture coordinates by w so that
  // they interpolate correctly (sprites keep them as they are).
  ScreenVertex project(const ClipVertex& v, bool perspective) const {
    ScreenVertex s;
    screenPosition(v, s);
    attributes(v, perspective, s);
    return s;
  }

  // The attributes of a screen vertex whose position is set.
  void attributes(const ClipVertex& v, bool perspective, ScreenVertex& s) const {
    float u = v.u, t = v.v;
    float iw = 1.0f;
    if (transform_) {
      iw = 1.0f / v.w;
      s.a[kAttrZ] = p_.viewport[5] + p_.viewport[2] * v.z * iw;
    } else {
      s.a[kAttrZ] = v.z;
      // Through mode gives texels: the pipeline works in texture sizes.
      u /= texWidth_;
      t /= texHeight_;
    }
    if (perspective && transform_) {
      s.a[kAttrIW] = v.q * iw;
      s.a[kAttrU] = u * iw;
      s.a[kAttrV] = t * iw;
    } else {
      float q = transform_ ? v.q : 1.0f;
      s.a[kAttrIW] = 1.0f;
      s.a[kAttrU] = q != 0.0f ? u / q : 0.0f;
      s.a[kAttrV] = q != 0.0f ? t / q : 0.0f;
    }
    s.a[kAttrR] = v.color[0];
    s.a[kAttrG] = v.color[1];
    s.a[kAttrB] = v.color[2];
    s.a[kAttrA] = v.color[3];
    s.a[kAttrSR] = v.specular[0];
    s.a[kAttrSG] = v.specular[1];
    s.a[kAttrSB] = v.specular[2];
    s.a[kAttrFog] = v.fog;
  }

  void work(uint32_t pixels) { m_.chargeWork(1 + pixels / 64); }

  Machine& m_;
  const Pipeline& p_;
  const VertexFormat& format_;
  VertexStage stage_;
  bool transform_;
  bool cull_ = false, cullClockwise_ = true;
  bool checkedVertices_ = false;
  float texWidth_ = 1, texHeight_ = 1;
  // The primitive's vertices, and when shared, their projections and outcodes.
  const ClipVertex* vertices_ = nullptr;
  bool shared_ = false;
  const ScreenVertex* screen_ = nullptr;
  const uint8_t* outcodes_ = nullptr;
};

}  // namespace

void Machine::primitive(Machine& m, uint32_t argument) {
  int type = static_cast<int>((argument >> 16) & 7);
  uint32_t count = argument & 0xFFFF;
  if (count == 0) return;
  m.chargeWork(count);
  if (m.stopped) return;
  m.preparePipeline();
  VertexFormat format = decodeVertexType(m.regs[0x12]);
  uint32_t stride = static_cast<uint32_t>(format.stride);

  // Indices, then the vertex bytes they reach.
  std::vector<uint32_t>& indices = m.indices;
  indices.resize(count);
  uint32_t vertexCount = count;
  if (format.indexFormat) {
    uint32_t size = format.indexFormat == 1 ? 1 : 2;
    const uint8_t* bytes = m.memory.span(m.indexAddress, count * size);
    if (!bytes) return m.fault("index data outside console memory");
    uint32_t highest = 0;
    for (uint32_t i = 0; i < count; ++i) {
      uint16_t index = bytes[i * size];
      if (size == 2) std::memcpy(&index, bytes + i * 2, 2);
      indices[i] = index;
      highest = std::max<uint32_t>(highest, index);
    }
    vertexCount = highest + 1;
    m.indexAddress = (m.indexAddress + count * size) & 0x0FFFFFFFu;
  } else {
    for (uint32_t i = 0; i < count; ++i) indices[i] = i;
  }
  const uint8_t* vertexBytes = stride ? m.memory.span(m.vertexAddress, vertexCount * stride) : nullptr;
  if (stride && !vertexBytes) return m.fault("vertex data outside console memory");
  if (!format.indexFormat) m.vertexAddress = (m.vertexAddress + count * stride) & 0x0FFFFFFFu;
  if (!m.drawing || !m.pipeline.drawable || type == 7) return;

  Assembler assembler(m, format);
  // Vertex i of the primitive is transformed[indices[i]].
  std::vector<ClipVertex>& transformed = m.transformed;
  transformed.clear();
  if (format.indexFormat) {
    // Vertices shared by several indices are transformed once; the indices become slots.
    std::vector<int32_t>& slot = m.vertexSlots;
    slot.assign(vertexCount, -1);
    for (uint32_t i = 0; i < count; ++i) {
      int32_t& s = slot[indices[i]];
      if (s < 0) {
        s = static_cast<int32_t>(transformed.size());
        transformed.push_back(assembler.transform(vertexBytes + indices[i] * stride));
      }
      indices[i] = static_cast<uint32_t>(s);
    }
  } else {
    for (uint32_t i = 0; i < count; ++i) transformed.push_back(assembler.transform(vertexBytes + i * stride));
  }
  m.chargeWork(count);
  auto v = [&transformed, &indices](uint32_t i) -> const ClipVertex& { return transformed[indices[i]]; };
  bool triangles = type == kTriangles || type == kTriangleStrip || type == kTriangleFan;
  if (triangles) assembler.shareVertices(transformed, m.screenVertices, m.vertexOutcodes);
  auto triangle = [&assembler, &indices](uint32_t a, uint32_t b, uint32_t c) {
    assembler.triangle(indices[a], indices[b], indices[c]);
  };

  switch (type) {
    case kPoints:
      for (uint32_t i = 0; i < count && !m.stopped; ++i) assembler.point(v(i));
      break;
    case kLines:
      for (uint32_t i = 0; i + 1 < count && !m.stopped; i += 2) assembler.line(v(i), v(i + 1));
      break;
    case kLineStrip:
      for (uint32_t i = 0; i + 1 < count && !m.stopped; ++i) assembler.line(v(i), v(i + 1));
      break;
    case kTriangles:
      for (uint32_t i = 0; i + 2 < count && !m.stopped; i += 3) triangle(i, i + 1, i + 2);
      break;
    case kTriangleStrip:
      // Every second triangle is turned round so that all keep the strip's winding.
      for (uint32_t i = 0; i + 2 < count && !m.stopped; ++i) {
        if (i & 1) {
          triangle(i + 1, i, i + 2);
        } else {
          triangle(i, i + 1, i + 2);
        }
      }
      break;
    case kTriangleFan:
      for (uint32_t i = 1; i + 1 < count && !m.stopped; ++i) triangle(0, i, i + 1);
      break;
    case kSprites:
      for (uint32_t i = 0; i + 1 < count && !m.stopped; i += 2) assembler.sprite(v(i), v(i + 1));
      break;
    default:
      break;
  }
}

// Box test: the box of `argument` points at the vertex address is outside when all its points
// lie beyond one side of the view (the near plane or an edge of the drawing rectangle).
void Machine::boundingBox(Machine& m, uint32_t argument) {
  uint32_t count = argument & 0xFFFF;
  m.boxOutside = false;
  if (count == 0) return;
  m.preparePipeline();
  VertexFormat format = decodeVertexType(m.regs[0x12]);
  const uint8_t* bytes = m.memory.span(m.vertexAddress, count * static_cast<uint32_t>(format.stride));
  if (!bytes) return m.fault("box-test points outside console memory");
  m.chargeWork(count);
  const Pipeline& p = m.pipeline;
  VertexStage stage(m);
  float left = static_cast<float>(p.clipX0), right = static_cast<float>(p.clipX1 + 1);
  float top = static_cast<float>(p.clipY0), bottom = static_cast<float>(p.clipY1 + 1);
  bool allOutside[5] = {true, true, true, true, true};
  for (uint32_t i = 0; i < count; ++i) {
    RawVertex raw;
    readVertex(format, bytes + i * static_cast<uint32_t>(format.stride), raw);
    float d[5];
    if (format.through) {
      d[0] = 1.0f;
      d[1] = raw.position[0] - left, d[2] = right - raw.position[0];
      d[3] = raw.position[1] - top, d[4] = bottom - raw.position[1];
    } else {
      float c[4];
      stage.position(raw, c);
      // The screen position as a linear form of the homogeneous point: sx = (cx - ox) w + s x.
      const float* vp = p.viewport;
      float sx = (vp[3] - p.offsetX) * c[3] + vp[0] * c[0];
      float sy = (vp[4] - p.offsetY) * c[3] + vp[1] * c[1];
      d[0] = c[2] + c[3];
      d[1] = sx - left * c[3], d[2] = right * c[3] - sx;
      d[3] = sy - top * c[3], d[4] = bottom * c[3] - sy;
    }
    for (int k = 0; k < 5; ++k) {
      if (!(d[k] < 0.0f)) allOutside[k] = false;
    }
  }
  for (bool outside : allOutside) m.boxOutside = m.boxOutside || outside;
}

void Machine::patch(Machine& m, uint32_t) {
  if (!m.patchReported && !m.quiet) {
    std::fprintf(stderr, "ge: patches (bezier and spline) are not drawn; skipped at 0x%08x\n", m.wordAddress);
  }
  m.patchReported = true;
}

}  // namespace platform::ge

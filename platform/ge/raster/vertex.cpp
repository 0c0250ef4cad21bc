/*
 * Turns packed vertices from console memory into clip-space vertices with colour, texture
 * coordinates and fog. decodeVertexType derives a layout from the type word, readVertex unpacks
 * one vertex by that layout, and VertexStage::process transforms the result and, where enabled,
 * passes it to light. The VertexStage constructor derives everything that stays the same across a
 * draw, so a stage has to be built after the registers and matrices are set and built again when
 * they change. Bones and the texture matrix are the exception: they are read from m_ for each
 * vertex.
 */
#include "platform/ge/raster/vertex.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/ge/raster/machine.h"
#include "platform/ge/raster/pixel_format.h"

namespace platform::ge {

namespace {

// Bytes per component, indexed by the two-bit format of weights, texture coordinates, normals and
// positions: 0 is absent, 3 a float.
constexpr int kElementSize[4] = {0, 1, 2, 4};

// Rounds offset up to the element size, returns that position and moves offset past the elements:
// from offset 3, three 2-byte elements go at 4 and leave offset at 10. The mask needs a power of
// two. An absent element returns 0 and changes nothing, and since 0 is also a real position,
// callers must test the format and not the offset.
int place(int& offset, int& alignment, int elementSize, int count) {
  if (elementSize == 0) return 0;
  offset = (offset + elementSize - 1) & ~(elementSize - 1);
  int at = offset;
  offset += elementSize * count;
  alignment = std::max(alignment, elementSize);
  return at;
}

template <typename T>
T load(const uint8_t* p) {
  // Copying the bytes lets p have any alignment, which a cast and dereference would not.
  T value;
  std::memcpy(&value, p, sizeof(T));
  return value;
}

// A signed component with 7 or 15 fraction bits (transform mode), or as it stands (through).
float signedComponent(const uint8_t* p, int format, bool scaled) {
  switch (format) {
    case 1:
      // The range is lopsided: -128 gives -1.0, 127 gives about 0.992.
      return load<int8_t>(p) * (scaled ? 1.0f / 128.0f : 1.0f);
    case 2:
      return load<int16_t>(p) * (scaled ? 1.0f / 32768.0f : 1.0f);
    default:
      return load<float>(p);
  }
}
// The caller passes the scales because they differ by use: weights divide by 255, so that 255 is
// exactly 1.0, while texture coordinates divide by 128, so that 255 is about 1.99. Floats ignore
// both scales.
float unsignedComponent(const uint8_t* p, int format, float scale8, float scale16) {
  switch (format) {
    case 1:
      return load<uint8_t>(p) * scale8;
    case 2:
      return load<uint16_t>(p) * scale16;
    default:
      return load<float>(p);
  }
}

// Row-vector products: p x M for an affine 4x3 matrix (rows x, y, z, translation).
void transformPoint(const float m[12], const float p[3], float out[3]) {
  for (int j = 0; j < 3; ++j) out[j] = p[0] * m[j] + p[1] * m[3 + j] + p[2] * m[6 + j] + m[9 + j];
}
// Leaves out the translation row, as directions must not move with the origin.
void transformVector(const float m[12], const float v[3], float out[3]) {
  for (int j = 0; j < 3; ++j) out[j] = v[0] * m[j] + v[1] * m[3 + j] + v[2] * m[6 + j];
}
// a x b for two affine 4x3 matrices.
void multiplyAffine(const float a[12], const float b[12], float out[12]) {
  // The missing fourth column counts as 0, 0, 0, 1, so only the last row picks up b's translation.
  // The result is written while a and b are still being read, so out must be neither of them.
  for (int row = 0; row < 4; ++row) {
    for (int j = 0; j < 3; ++j) {
      float v = a[row * 3] * b[j] + a[row * 3 + 1] * b[3 + j] + a[row * 3 + 2] * b[6 + j];
      out[row * 3 + j] = row == 3 ? v + b[9 + j] : v;
    }
  }
}

float dot3(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
void normalize3(float v[3]) {
  float length = std::sqrt(dot3(v, v));
  // A zero vector stays zero; dividing it would fill it with NaN.
  if (length > 0.0f) {
    for (int i = 0; i < 3; ++i) v[i] /= length;
  }
}

// Low byte first, left in 0 to 255; the top byte is not read, so alpha has to be handled apart.
void colorOf(uint32_t c, float out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = static_cast<float>((c >> (8 * i)) & 0xFF);
}

// Triples in the first three lanes of a register: from an array of four (the fourth 0), from
// an array of three, and back to three.
inline __m128 load4(const float v[4]) { return _mm_loadu_ps(v); }
inline __m128 load3(const float v[3]) { return _mm_setr_ps(v[0], v[1], v[2], 0.0f); }
inline void store3(__m128 v, float out[3]) {
  // Writes two floats, then one. A four-lane store would overwrite whatever follows the array,
  // such as the alpha after a colour's first three values.
  _mm_storel_pi(reinterpret_cast<__m64*>(out), v);
  _mm_store_ss(out + 2, _mm_movehl_ps(v, v));
}
// As dot3: (a0 b0 + a1 b1) + a2 b2.
inline float dot3(__m128 a, __m128 b) {
  // The fourth lane is multiplied but never summed, so it may hold anything.
  __m128 m = _mm_mul_ps(a, b);
  return _mm_cvtss_f32(_mm_add_ss(_mm_add_ss(m, _mm_shuffle_ps(m, m, 1)), _mm_movehl_ps(m, m)));
}
// As normalize3: each value divided by the length, unless that is 0.
inline __m128 normalized(__m128 v) {
  float length = std::sqrt(dot3(v, v));
  return length > 0.0f ? _mm_div_ps(v, _mm_set1_ps(length)) : v;
}

}  // namespace

// Components lie in the order weights, texture coordinates, colour, normal, position, each aligned
// to its own element size. For 0x19E (16-bit texture coordinates, 32-bit colour, float position)
// they start at 0, 4 and 8, and the size is 20.
VertexFormat decodeVertexType(uint32_t type) {
  VertexFormat f;
  f.texFormat = static_cast<int>(type & 3);
  f.colorFormat = static_cast<int>((type >> 2) & 7);
  // Codes 1 to 3 count as no colour, which leaves 0 and 4 to 7 for the code below and for
  // readVertex.
  if (f.colorFormat < 4) f.colorFormat = 0;
  f.normalFormat = static_cast<int>((type >> 5) & 3);
  f.positionFormat = static_cast<int>((type >> 7) & 3);
  f.weightFormat = static_cast<int>((type >> 9) & 3);
  f.indexFormat = static_cast<int>((type >> 11) & 3);
  if (f.indexFormat == 3) f.indexFormat = 0;
  // The field holds the count less one, so a present weight format means 1 to 8 weights.
  f.weightCount = f.weightFormat ? static_cast<int>((type >> 14) & 7) + 1 : 0;
  f.morphCount = static_cast<int>((type >> 18) & 7) + 1;
  f.through = (type >> 23) & 1;
  int offset = 0, alignment = 1;
  f.weightOffset = place(offset, alignment, kElementSize[f.weightFormat], f.weightCount);
  f.texOffset = place(offset, alignment, kElementSize[f.texFormat], 2);
  // A colour is one packed element, so it aligns as a whole to 2 or 4 bytes.
  f.colorOffset = place(offset, alignment, f.colorFormat == 0 ? 0 : (f.colorFormat == 7 ? 4 : 2), 1);
  f.normalOffset = place(offset, alignment, kElementSize[f.normalFormat], 3);
  f.positionOffset = place(offset, alignment, kElementSize[f.positionFormat], 3);
  // Padded to the largest alignment so that the next vertex starts aligned: a 32-bit colour with a
  // 16-bit position ends at 10 and takes 12.
  f.size = (offset + alignment - 1) & ~(alignment - 1);
  // The morph copies of a vertex lie one after another, size bytes apart; readVertex reads just
  // the one at its pointer.
  f.stride = f.size * f.morphCount;
  return f;
}

// Reads up to f.size bytes from p without a bounds check, so the caller must have made sure of the
// range. Absent components are set to 0, which lets the caller reuse out.
void readVertex(const VertexFormat& f, const uint8_t* p, RawVertex& out) {
  bool scaled = !f.through;
  for (int i = 0; i < 8; ++i) out.weights[i] = 0.0f;
  for (int i = 0; i < f.weightCount; ++i) {
    out.weights[i] = unsignedComponent(p + f.weightOffset + i * kElementSize[f.weightFormat], f.weightFormat,
                                       1.0f / 255.0f, 1.0f / 65535.0f);
  }
  out.u = out.v = 0.0f;
  if (f.texFormat) {
    int size = kElementSize[f.texFormat];
    // Through mode keeps the stored numbers: a 16-bit 16384 stays 16384, where transform mode
    // makes it 0.5.
    float s8 = scaled ? 1.0f / 128.0f : 1.0f, s16 = scaled ? 1.0f / 32768.0f : 1.0f;
    out.u = unsignedComponent(p + f.texOffset, f.texFormat, s8, s16);
    out.v = unsignedComponent(p + f.texOffset + size, f.texFormat, s8, s16);
  }
  out.hasColor = f.colorFormat != 0;
  out.color = 0;
  if (f.colorFormat == 7) {
    out.color = load<uint32_t>(p + f.colorOffset);
  } else if (f.colorFormat) {
    // Formats 4 to 6 become the 0 to 2 that are passed to decodeColor16.
    out.color = decodeColor16(load<uint16_t>(p + f.colorOffset), f.colorFormat - 4);
  }
  for (int i = 0; i < 3; ++i) {
    // Normals are scaled even in through mode, unlike positions and texture coordinates.
    out.normal[i] = f.normalFormat
                        ? signedComponent(p + f.normalOffset + i * kElementSize[f.normalFormat], f.normalFormat, true)
                        : 0.0f;
  }
  for (int i = 0; i < 3; ++i) {
    const uint8_t* c = p + f.positionOffset + i * kElementSize[f.positionFormat];
    if (f.positionFormat == 0) {
      out.position[i] = 0.0f;
    } else if (f.through && i == 2 && f.positionFormat != 3) {
      // Integer depth is unsigned in through mode: 0xFFFF reads as 65535, not -1. x and y stay
      // signed.
      out.position[i] = unsignedComponent(c, f.positionFormat, 1.0f, 1.0f);
    } else {
      out.position[i] = signedComponent(c, f.positionFormat, scaled);
    }
  }
}

VertexStage::VertexStage(const Machine& m) : m_(m) {
  const uint32_t* r = m.regs;
  through_ = (r[0x12] >> 23) & 1;
  lighting_ = (r[0x17] & 1) && !through_;
  fog_ = r[0x1F] & 1;
  reverseNormals_ = r[0x51] & 1;
  VertexFormat format = decodeVertexType(r[0x12]);
  weightCount_ = format.weightCount;
  skinning_ = weightCount_ > 0 && !through_;
  multiplyAffine(m.world, m.view, worldView_);
  // The packed matrix has three floats a row, while load4 reads four; loading its last row
  // directly would run past the end.
  for (int row = 0; row < 4; ++row) std::copy(m.world + 3 * row, m.world + 3 * row + 3, worldRows_[row]);
  for (int row = 0; row < 4; ++row) {
    for (int j = 0; j < 4; ++j) {
      // worldView_ has an implied fourth column of 0, 0, 0, 1, so the projection's last row enters
      // only for the translation row.
      float v = worldView_[row * 3] * m.projection[j] + worldView_[row * 3 + 1] * m.projection[4 + j] +
                worldView_[row * 3 + 2] * m.projection[8 + j];
      clip_[row * 4 + j] = row == 3 ? v + m.projection[12 + j] : v;
    }
  }
  // Colour and alpha come from separate words and are joined into one 8888 value.
  materialAmbient_ = (r[0x55] & 0xFFFFFF) | (r[0x58] & 0xFF) << 24;
  fogFar_ = m.float24(0xCD);
  fogDistance_ = m.float24(0xCE);
  mapping_ = static_cast<int>(r[0xC0] & 3);
  projectionSource_ = static_cast<int>((r[0xC0] >> 8) & 3);
  for (int i = 0; i < 2; ++i) {
    uvScale_[i] = m.float24(0x48 + i);
    uvOffset_[i] = m.float24(0x4A + i);
  }
  // The environment axes are taken from the light position registers, whether or not those lights
  // are on. This comes before the lighting return because the mapping also works on unlit draws.
  int iu = static_cast<int>(r[0xC1] & 3), iv = static_cast<int>((r[0xC1] >> 8) & 3);
  for (int j = 0; j < 3; ++j) {
    environmentU_[j] = m.float24(0x63 + 3 * iu + j);
    environmentV_[j] = m.float24(0x63 + 3 * iv + j);
  }
  normalize3(environmentU_);
  normalize3(environmentV_);

  // The fields set below are read only by light, which process calls only when lighting_ is set.
  if (!lighting_) return;
  materialSelect_ = r[0x53] & 7;
  colorOf(r[0x54], emissive_);
  colorOf(r[0x5C], sceneAmbient_);
  power_ = m.float24(0x5B);
  separateSpecular_ = r[0x5E] & 1;
  for (int i = 0; i < 4; ++i) {
    if (!(r[0x18 + i] & 1)) continue;
    // Enabled lights are packed to the front: with only lights 1 and 3 on, they become entries 0
    // and 1. Registers must therefore be indexed by i, not by the entry.
    Light& l = lights_[lightCount_++];
    l.kind = static_cast<int>(r[0x5F + i] & 3);
    l.type = static_cast<int>((r[0x5F + i] >> 8) & 3);
    for (int j = 0; j < 3; ++j) {
      l.position[j] = m.float24(0x63 + 3 * i + j);
      l.direction[j] = m.float24(0x6F + 3 * i + j);
      l.attenuation[j] = m.float24(0x7B + 3 * i + j);
    }
    // For type 0 the position is itself the direction to the light, so it can be normalised once
    // here; for other types it must stay a point.
    if (l.type == 0) normalize3(l.position);
    normalize3(l.direction);
    l.exponent = m.float24(0x87 + i);
    l.cutoff = m.float24(0x8B + i);
    colorOf(r[0x8F + 3 * i], l.ambient);
    colorOf(r[0x90 + 3 * i], l.diffuse);
    colorOf(r[0x91 + 3 * i], l.specular);
  }
  // What the material colours of the draw give, once for the vertices without their own colour
  // (the same products as per vertex).
  colorOf(materialAmbient_, materialColors_[0]);
  colorOf(r[0x56], materialColors_[1]);
  colorOf(r[0x57], materialColors_[2]);
  // Holds only while the ambient colour comes from the draw; light works the sum out again when
  // the vertex supplies it.
  for (int j = 0; j < 3; ++j)
    ambientBase_[j] = emissive_[j] + sceneAmbient_[j] * materialColors_[0][j] * (1.0f / 255.0f);
  for (int i = 0; i < lightCount_; ++i) {
    Light& l = lights_[i];
    for (int j = 0; j < 3; ++j) {
      // These products still lack the division by 255, which light applies through its scale
      // factor.
      l.ambientByMaterial[j] = l.ambient[j] * materialColors_[0][j];
      l.diffuseByMaterial[j] = l.diffuse[j] * materialColors_[1][j];
    }
  }
  // The viewer, for specular highlights: the eye's position in world space, through the
  // adjugate of the view's rotation.
  const float* v = m.view;
  // The eye is the point that the view maps to the origin, so eye x R + T = 0 and eye = -T x
  // adjugate / det. Dividing by the determinant keeps this right for a view that also scales.
  float det =
      v[0] * (v[4] * v[8] - v[5] * v[7]) - v[1] * (v[3] * v[8] - v[5] * v[6]) + v[2] * (v[3] * v[7] - v[4] * v[6]);
  float inverse[9] = {v[4] * v[8] - v[5] * v[7], v[2] * v[7] - v[1] * v[8], v[1] * v[5] - v[2] * v[4],
                      v[5] * v[6] - v[3] * v[8], v[0] * v[8] - v[2] * v[6], v[2] * v[3] - v[0] * v[5],
                      v[3] * v[7] - v[4] * v[6], v[1] * v[6] - v[0] * v[7], v[0] * v[4] - v[1] * v[3]};
  float t[3] = {-v[9], -v[10], -v[11]};
  for (int j = 0; j < 3; ++j) {
    // A view that cannot be inverted puts the eye at the origin instead of dividing by zero.
    eye_[j] = det != 0.0f ? (t[0] * inverse[j] + t[1] * inverse[3 + j] + t[2] * inverse[6 + j]) / det : 0.0f;
  }
}

// Gives the clip position alone, by the same skinning and matrix as process; change both together
// or the two will disagree about where a vertex lies.
void VertexStage::position(const RawVertex& raw, float out[4]) const {
  float model[3] = {raw.position[0], raw.position[1], raw.position[2]};
  if (skinning_) {
    float sum[3] = {0, 0, 0};
    // The weights are used as they come, with no division by their sum: weights adding to 0.5
    // halve the result.
    for (int i = 0; i < weightCount_; ++i) {
      float t[3];
      transformPoint(m_.bones[i], raw.position, t);
      for (int j = 0; j < 3; ++j) sum[j] += raw.weights[i] * t[j];
    }
    std::memcpy(model, sum, sizeof(sum));
  }
  for (int j = 0; j < 4; ++j) {
    out[j] = model[0] * clip_[j] + model[1] * clip_[4 + j] + model[2] * clip_[8 + j] + clip_[12 + j];
  }
}

ClipVertex VertexStage::process(const RawVertex& raw) const {
  ClipVertex out{};
  uint32_t color = raw.hasColor ? raw.color : materialAmbient_;
  // Through vertices are already in their final coordinates, so they skip matrices, lighting, fog
  // and texture scaling.
  if (through_) {
    out.x = raw.position[0];
    out.y = raw.position[1];
    out.z = raw.position[2];
    out.w = 1.0f;
    out.u = raw.u;
    out.v = raw.v;
    out.q = 1.0f;
    for (int i = 0; i < 4; ++i) out.color[i] = static_cast<float>((color >> (8 * i)) & 0xFF);
    out.fog = 1.0f;
    return out;
  }
  float model[3] = {raw.position[0], raw.position[1], raw.position[2]};
  float normal[3] = {raw.normal[0], raw.normal[1], raw.normal[2]};
  if (skinning_) {
    float sum[3] = {0, 0, 0}, normalSum[3] = {0, 0, 0};
    for (int i = 0; i < weightCount_; ++i) {
      float t[3], n[3];
      transformPoint(m_.bones[i], raw.position, t);
      transformVector(m_.bones[i], raw.normal, n);
      for (int j = 0; j < 3; ++j) {
        sum[j] += raw.weights[i] * t[j];
        normalSum[j] += raw.weights[i] * n[j];
      }
    }
    std::memcpy(model, sum, sizeof(sum));
    std::memcpy(normal, normalSum, sizeof(normalSum));
  }
  // Done after skinning and before any use, so lighting, environment mapping and the normal as a
  // texture source all see the reversed normal.
  if (reverseNormals_) {
    for (float& n : normal) n = -n;
  }
  // Lane by lane the same sums of products as one value at a time.
  const __m128 x = _mm_set1_ps(model[0]), y = _mm_set1_ps(model[1]), z = _mm_set1_ps(model[2]);
  const __m128 clip = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, load4(clip_)), _mm_mul_ps(y, load4(clip_ + 4))),
                                            _mm_mul_ps(z, load4(clip_ + 8))),
                                 load4(clip_ + 12));
  // The store below writes x, y, z and w in one go, which needs them adjacent and in that order.
  static_assert(offsetof(ClipVertex, w) == offsetof(ClipVertex, x) + 3 * sizeof(float));
  _mm_storeu_ps(&out.x, clip);

  const __m128 worldPosition =
      _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, load4(worldRows_[0])), _mm_mul_ps(y, load4(worldRows_[1]))),
                            _mm_mul_ps(z, load4(worldRows_[2]))),
                 load4(worldRows_[3]));
  const __m128 worldNormal = normalized(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(normal[0]), load4(worldRows_[0])),
                                                              _mm_mul_ps(_mm_set1_ps(normal[1]), load4(worldRows_[1]))),
                                                   _mm_mul_ps(_mm_set1_ps(normal[2]), load4(worldRows_[2]))));

  // Fog from the eye-space depth.
  if (fog_) {
    // Only the eye-space depth (the z of transformPoint's product).
    const float* m = worldView_;
    float eyeZ = model[0] * m[2] + model[1] * m[5] + model[2] * m[8] + m[11];
    // With fogFar_ 100, fogDistance_ 0.02 and an eye depth of -60, this is 40 x 0.02 = 0.8. The
    // clamp below tests f > 0 first, so a NaN ends as 0.
    float f = (fogFar_ + eyeZ) * fogDistance_;
    out.fog = f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
  } else {
    out.fog = 1.0f;
  }

  // Texture coordinates.
  out.q = 1.0f;
  switch (mapping_) {
    case 1: {  // texture matrix over a chosen source
      // The default source is the model position after skinning, not the raw one.
      float source[3] = {model[0], model[1], model[2]};
      switch (projectionSource_) {
        case 1:
          source[0] = raw.u, source[1] = raw.v, source[2] = 0.0f;
          break;
        case 2:
          std::memcpy(source, normal, sizeof(source));
          normalize3(source);
          break;
        case 3:
          std::memcpy(source, normal, sizeof(source));
          break;
        default:
          break;
      }
      float stq[3];
      transformPoint(m_.textureMatrix, source, stq);
      out.u = stq[0], out.v = stq[1], out.q = stq[2];
      break;
    }
    case 2:  // environment map from two lights' directions
      // Maps the dot product from -1..1 to 0..1, so a normal at right angles to the axis gives
      // 0.5.
      out.u = (1.0f + dot3(load3(environmentU_), worldNormal)) * 0.5f;
      out.v = (1.0f + dot3(load3(environmentV_), worldNormal)) * 0.5f;
      break;
    default:
      // The scale and offset registers apply to this mapping only.
      out.u = raw.u * uvScale_[0] + uvOffset_[0];
      out.v = raw.v * uvScale_[1] + uvOffset_[1];
  }

  if (lighting_) {
    light(worldPosition, worldNormal, color, raw.hasColor, out);
  } else {
    for (int i = 0; i < 4; ++i) out.color[i] = static_cast<float>((color >> (8 * i)) & 0xFF);
  }
  return out;
}

// Starts from the emissive and ambient base, adds each light's ambient and diffuse parts to
// primary and its highlight to specular, and clamps only at the end. Expects a world-space
// position and a normal already of unit length, and writes out.specular only when the specular
// colour is kept separate.
void VertexStage::light(__m128 at, __m128 n, uint32_t vertexColor, bool hasColor, ClipVertex& out) const {
  // Each triple in one register: lane by lane the same products and sums as one value at a
  // time, in the same order.
  uint32_t select = hasColor ? materialSelect_ : 0;
  // Without a vertex colour select is 0, so every material colour falls back to the draw's,
  // whatever the register selects.
  uint32_t ambientMaterial = (select & 1) ? vertexColor : materialAmbient_;
  // The material colours: the vertex's own where selected, else the draw's.
  float own[4] = {};
  if (select) colorOf(vertexColor, own);
  const __m128 ma = load4((select & 1) ? own : materialColors_[0]);
  const __m128 md = load4((select & 2) ? own : materialColors_[1]);
  const __m128 ms = load4((select & 4) ? own : materialColors_[2]);

  __m128 primary =
      (select & 1)
          ? _mm_add_ps(load4(emissive_), _mm_mul_ps(_mm_mul_ps(load4(sceneAmbient_), ma), _mm_set1_ps(1.0f / 255.0f)))
          : load4(ambientBase_);
  __m128 specular = _mm_setzero_ps();
  // The direction to the viewer, worked out when a highlight first needs it.
  __m128 toEye = _mm_setzero_ps();
  bool haveToEye = false;
  for (int i = 0; i < lightCount_; ++i) {
    const Light& light = lights_[i];
    // For type 0 this is already the unit direction, and attenuation stays 1.
    __m128 l = load4(light.position);
    float attenuation = 1.0f;
    if (light.type != 0) {
      l = _mm_sub_ps(l, at);
      float distance = std::sqrt(dot3(l, l));
      float k = light.attenuation[0] + light.attenuation[1] * distance + light.attenuation[2] * distance * distance;
      // Constants 1, 0, 0.01 at distance 10 give k = 2 and an attenuation of 0.5. A k that is
      // tiny, zero or negative gives 1.0e6 in place of an infinity or a negative light.
      attenuation = k > 1.0e-6f ? std::min(1.0f / k, 1.0e6f) : 1.0e6f;
      // Normalised by its length: the distance.
      if (distance > 0.0f) l = _mm_div_ps(l, _mm_set1_ps(distance));
      if (light.type == 2) {
        // Both vectors point back towards the light: the vertex lies in the cone when they agree.
        float c = dot3(l, load4(light.direction));
        // The cutoff is compared with a cosine, so a larger value means a narrower cone. Inside
        // it, c = 0.9 with exponent 2 leaves 0.81 of the light. Holding c at 0 keeps pow from a
        // negative base, which a negative cutoff would let through.
        attenuation = c >= light.cutoff ? attenuation * std::pow(std::max(c, 0.0f), light.exponent) : 0.0f;
      }
    }
    // Written as a negation so that a NaN skips the light too.
    if (!(attenuation > 0.0f)) continue;
    float nl = dot3(n, l);
    float diffuse = std::max(nl, 0.0f);
    if (light.kind == 2) diffuse = std::pow(diffuse, power_);
    // The product of two colours in 0 to 255 needs one division by 255 to return to that range:
    // 255 x 128 / 255 = 128.
    const __m128 scale = _mm_set1_ps(attenuation * (1.0f / 255.0f));
    __m128 la = (select & 1) ? _mm_mul_ps(load4(light.ambient), ma) : load4(light.ambientByMaterial);
    __m128 ld = (select & 2) ? _mm_mul_ps(load4(light.diffuse), md) : load4(light.diffuseByMaterial);
    primary = _mm_add_ps(primary, _mm_mul_ps(scale, _mm_add_ps(la, _mm_mul_ps(ld, _mm_set1_ps(diffuse)))));
    // A surface turned away from the light gets no highlight, even where the half vector would
    // give one.
    if (light.kind == 1 && nl > 0.0f) {
      if (!haveToEye) {
        toEye = normalized(_mm_sub_ps(load4(eye_), at));
        haveToEye = true;
      }
      __m128 h = normalized(_mm_add_ps(l, toEye));
      float s = std::pow(std::max(dot3(n, h), 0.0f), power_);
      specular =
          _mm_add_ps(specular, _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(scale, load4(light.specular)), ms), _mm_set1_ps(s)));
    }
  }
  // Held at 255 as std::min(value, 255) holds it (a NaN stays).
  const __m128 top = _mm_set1_ps(255.0f);
  if (separateSpecular_) {
    // The operand order matters: _mm_min_ps returns its second operand when either is NaN.
    store3(_mm_min_ps(top, primary), out.color);
    store3(_mm_min_ps(top, specular), out.specular);
  } else {
    // Summed before the clamp, so 200 and 100 give 255.
    store3(_mm_min_ps(top, _mm_add_ps(primary, specular)), out.color);
  }
  // Alpha takes no part in lighting: it comes straight from the ambient material, and store3 has
  // left this element unset.
  out.color[3] = static_cast<float>(ambientMaterial >> 24);
}

}  // namespace platform::ge

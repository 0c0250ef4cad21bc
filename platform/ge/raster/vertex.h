// Vertex fetch and transform: the vertex type word, reading vertices of any format from
// console memory, skinning, the world, view and projection matrices, lighting, texture
// coordinate generation and fog.
#pragma once

#include <xmmintrin.h>

#include <cstdint>

#include "platform/ge/raster/pipeline.h"

namespace platform::ge {

class Machine;

// The layout of one vertex as the vertex type word (0x12) gives it.
struct VertexFormat {
  int weightFormat = 0, weightCount = 0;  // format 0 none, 1 8-bit, 2 16-bit, 3 float
  int texFormat = 0, colorFormat = 0, normalFormat = 0, positionFormat = 0;
  int indexFormat = 0;  // 0 none, 1 8-bit, 2 16-bit
  int morphCount = 1;
  bool through = false;
  int weightOffset = 0, texOffset = 0, colorOffset = 0, normalOffset = 0, positionOffset = 0;
  int size = 0;    // bytes of one vertex (one morph target)
  int stride = 0;  // bytes between vertices
};

VertexFormat decodeVertexType(uint32_t type);

// The raw values of one vertex, as numbers (fixed-point formats already scaled).
struct RawVertex {
  float weights[8];
  float u, v;
  uint32_t color;  // 8888
  bool hasColor;
  float normal[3];
  float position[3];
};

// Reads vertex bytes of the given format. Transform mode scales 8/16-bit positions, normals and
// texture coordinates by their 7/15 fraction bits (texture coordinates unsigned) and weights by
// their full range; through mode takes positions and texture coordinates as they stand
// (z unsigned).
void readVertex(const VertexFormat& format, const uint8_t* bytes, RawVertex& out);

// Runs a vertex through the pipeline's vertex stage (through mode passes it on).
class VertexStage {
 public:
  explicit VertexStage(const Machine& m);
  ClipVertex process(const RawVertex& raw) const;
  // Clip-space position only (for the box test).
  void position(const RawVertex& raw, float out[4]) const;

 private:
  // A light as the lighting loop uses it, decoded once per draw. Triples have a fourth value
  // (0) so that the loop takes each in one register.
  struct Light {
    int kind, type;      // kind: 0 diffuse, 1 with specular, 2 powered diffuse; type: directional, point, spot
    float position[4];   // the direction towards a directional light, normalised
    float direction[4];  // of a spot, normalised: from where it shines back towards the spot, as positions are
    float attenuation[3];
    float exponent, cutoff;  // of a spot
    float ambient[4], diffuse[4], specular[4];
    // ambient and diffuse times the draw's material colours (for vertices that take those)
    float ambientByMaterial[4], diffuseByMaterial[4];
  };

  // The world position and normal in the first three lanes.
  void light(__m128 position, __m128 normal, uint32_t vertexColor, bool hasColor, ClipVertex& out) const;

  const Machine& m_;
  bool through_;
  bool lighting_;
  bool skinning_;
  bool fog_;
  bool reverseNormals_;
  int weightCount_;
  int mapping_, projectionSource_;
  float worldView_[12];
  float clip_[16];              // world x view x projection
  float worldRows_[4][4] = {};  // the world matrix's rows, each with a fourth value of 0
  uint32_t materialAmbient_;
  float fogFar_, fogDistance_;
  float uvScale_[2], uvOffset_[2];
  float environmentU_[3], environmentV_[3];
  // Lighting.
  Light lights_[4] = {};
  int lightCount_ = 0;
  uint32_t materialSelect_;
  float emissive_[4] = {}, sceneAmbient_[4] = {};
  float materialColors_[3][4] = {};  // ambient, diffuse and specular material colours of the draw
  float ambientBase_[4] = {};        // emissive plus scene ambient times the ambient material colour
  float power_;
  bool separateSpecular_;
  float eye_[4] = {};  // the viewer in world space
};

}  // namespace platform::ge

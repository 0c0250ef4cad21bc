/*
 * Builds the note models and trail strips in code and hands them over as named byte buffers for
 * the disc. Model shapes are gathered as coloured triangles in a FlatMesh, turned into a geometry
 * attribute and hung under a named group, with a keyed transform in between where the shape moves.
 * The trail strips are computed pixel by pixel and encoded as PNG. Child order and child names
 * must stay in step, and class registration has to come before the models are built.
 */
#include "tools/discgen/igDiscNotes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igGeometryAttr1_5.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/gfx/image/igImage.h"
#include "engine/math/igMathEnums.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igTransform.h"
#include "engine/sg/igTransformSequence.h"
#include "engine/utils/igDataPumpSource.h"
#include "engine/utils/igUtilsLibrary.h"
#include "tools/discgen/KruImagePng.h"
#include "tools/discgen/igDiscCamera.h"
#include "tools/discgen/igDiscShapes.h"

namespace Gap::Sg::discgen {

namespace {

using Math::igVec3f;

constexpr float kPi = 3.14159265f;
constexpr const char* kTrailNames[kTrailImageCount] = {"trail0.png", "trail1.png", "trail2.png", "trail3.png",
                                                       "trail4.png"};

// Flat triangles in z = 0, three vertices each, one colour a vertex.
struct FlatMesh {
  // The two vectors grow in step: entry v of both describes one vertex, and makeMeshAttr reads
  // them with the same index.
  std::vector<igVec3f> points;
  std::vector<uint32_t> colours;

  void triangle(const igVec3f& a, const igVec3f& b, const igVec3f& c, uint32_t colour) {
    points.insert(points.end(), {a, b, c});
    colours.insert(colours.end(), {colour, colour, colour});
  }
  // The corners must run in order round the outline, as the split is along a-c. Corners a and c
  // are stored twice, so a quad costs six vertices.
  void quad(const igVec3f& a, const igVec3f& b, const igVec3f& c, const igVec3f& d, uint32_t colour) {
    triangle(a, b, c, colour);
    triangle(a, c, d, colour);
  }
};

// Rounds instead of truncating: 0.949 * 255 is 241.995 and gives 242. Nothing is clamped, so
// components must lie in 0 to 1 to fit a byte.
uint32_t toRgba(const float (&colour)[4]) {
  auto byte = [](float value) { return static_cast<uint32_t>(std::lround(value * 255.0f)); };
  return rgba(byte(colour[0]), byte(colour[1]), byte(colour[2]), byte(colour[3]));
}

igVec3f polar(float radius, float degrees) {
  const float radians = degrees * kPi / 180.0f;
  return {radius * std::cos(radians), radius * std::sin(radians), 0.0f};
}

// The outline of a regular polygon of `corners` corners on a circle of
// `radius`, `width` wide inwards, its first corner at `start` degrees.
void addOutline(FlatMesh& mesh, int corners, float radius, float width, float start, uint32_t colour) {
  // The width is measured along the corner radii, so the band across a side is narrower by cos(180
  // / corners): a triangle drawn with 0.14 has sides 0.07 thick.
  const float inner = radius - width;
  for (int i = 0; i < corners; ++i) {
    const float a0 = start + 360.0f * static_cast<float>(i) / static_cast<float>(corners);
    const float a1 = start + 360.0f * static_cast<float>(i + 1) / static_cast<float>(corners);
    // Inner, outer, outer, inner with a rising angle runs counter-clockwise seen from +z, agreeing
    // with the +z normals that makeMeshAttr writes.
    mesh.quad(polar(inner, a0), polar(radius, a0), polar(radius, a1), polar(inner, a1), colour);
  }
}

// A bar `width` wide from `from` to `to`.
void addBar(FlatMesh& mesh, const igVec3f& from, const igVec3f& to, float width, uint32_t colour) {
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Half the width along the direction turned 90 degrees to the left. The division needs `from`
  // and `to` to differ, since a bar of length zero has no direction.
  const igVec3f side{-dy / length * width * 0.5f, dx / length * width * 0.5f, 0.0f};
  mesh.quad({from.x - side.x, from.y - side.y, 0}, {to.x - side.x, to.y - side.y, 0}, {to.x + side.x, to.y + side.y, 0},
            {from.x + side.x, from.y + side.y, 0}, colour);
}

// The face-button symbol of kind mod 4: triangle, circle, cross, square.
void addSymbol(FlatMesh& mesh, int kind, float width, uint32_t colour) {
  switch (kind % 4) {
    case 0:
      addOutline(mesh, 3, 0.9f, width, 90.0f, colour);
      break;
    case 1:
      addOutline(mesh, 12, 0.8f, width, 0.0f, colour);
      break;
    case 2:
      addBar(mesh, polar(0.8f, 45.0f), polar(0.8f, 225.0f), width, colour);
      addBar(mesh, polar(0.8f, 135.0f), polar(0.8f, 315.0f), width, colour);
      break;
    default:
      addOutline(mesh, 4, 0.95f, width, 45.0f, colour);
      break;
  }
}

// The arrow of the direction paired with kind mod 4 (up, right, down, left),
// beside the symbol.
void addArrow(FlatMesh& mesh, int kind, uint32_t colour) {
  // Kinds 4 to 7 give 90, 0, -90 and -180 degrees; kind 6, for instance, has 6 % 4 = 2 and points
  // down. The shaft starts at radius 1.15, clear of the symbols, which reach 0.95 at most.
  const float heading = 90.0f - 90.0f * static_cast<float>(kind % 4);
  addBar(mesh, polar(1.15f, heading), polar(1.45f, heading), 0.16f, colour);
  const igVec3f base = polar(1.45f, heading);
  const igVec3f side = polar(0.22f, heading + 90.0f);
  mesh.triangle(polar(1.75f, heading), {base.x + side.x, base.y + side.y, 0.0f},
                {base.x - side.x, base.y - side.y, 0.0f}, colour);
}

// A geometry attribute of the mesh: positions, normals (+z) and colours,
// drawn as a triangle list. The caller holds one reference.
Attrs::igAttr* makeMeshAttr(const FlatMesh& mesh) {
  auto* attribute = Attrs::igGeometryAttr1_5::instantiateFromPool(nullptr);
  auto* vertices = Gfx::igVertexArray1_1::instantiateFromPool(nullptr);
  auto* indices = Gfx::igIndexArray::instantiateFromPool(nullptr);
  const auto count = static_cast<unsigned int>(mesh.points.size());
  vertices->configure(0x1 | 0x4 | 0x10, count, 0);
  // 16-bit indices can address 65536 vertices. The largest mesh here, a flying circle with arrow
  // and ring (kind 9), has 72 + 9 + 72 = 153.
  indices->configure(count, 0, Gfx::IG_GFX_INDEX_SIZE_16_BIT);
  for (unsigned int v = 0; v < count; ++v) {
    vertices->setPosition(v, mesh.points[v]);
    vertices->setNormal(v, igVec3f(0.0f, 0.0f, 1.0f));
    vertices->setColor(v, mesh.colours[v]);
    indices->setIndex(v, v);
  }
  attribute->_vertexArray = vertices;
  attribute->_indexArray = indices;
  attribute->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLES, count / 3, 0);
  return attribute;
}

// A transform under `parent` driven by a clamped sequence of keys at
// `times`: z angles in degrees (Euler rotation) or uniform scales.
igTransform* makeAnimatedTransform(const char* name, igGroup* parent, const std::vector<int64_t>& times,
                                   const std::vector<float>& values, bool rotation) {
  auto* transform = makeNode<igTransform>("igTransform", name, parent);
  auto* sequence = igTransformSequence1_5::instantiateFromPool(nullptr);
  sequence->setDrivenChannels(rotation ? igTransformSource::kEulerRotationChannel : igTransformSource::kScaleChannel);
  sequence->setKeyCount(static_cast<int>(times.size()));
  for (std::size_t k = 0; k < times.size(); ++k) {
    const int i = static_cast<int>(k);
    sequence->setKeyTime(i, times[k]);
    if (rotation)
      sequence->setEulerKey(i, igVec3f(0.0f, 0.0f, values[k]));
    else
      sequence->setScaleKey(i, igVec3f(values[k], values[k], values[k]));
  }
  sequence->setInterpolationMethod(rotation ? 1 : 2, Math::IG_MATH_INTERPOLATION_LINEAR);
  sequence->_playMode = Utils::IG_UTILS_PLAY_MODE_CLAMP;
  // Taken from the first and last key, so `times` must be non-empty and ascending, and `values`
  // must hold an entry for each time.
  sequence->setAnimationDuration(times.back() - times.front());
  transform->_transformInput = sequence;  // the transform takes the reference
  return transform;
}

void addAppear(igGroup* root) {
  auto* appear = makeNode<igGroup>("igGroup", noteSceneName(0).c_str(), root);
  // The peak of 1.6 comes at three quarters of the effect, 474999993 ns after integer division.
  // The last scale is 0.001 instead of 0, which leaves the matrix invertible, and the clamped
  // sequence holds it there.
  igTransform* grow =
      makeAnimatedTransform("grow", appear, {0, kNoteAppearEnd * 3 / 4, kNoteAppearEnd}, {0.5f, 1.6f, 0.001f}, false);
  FlatMesh ring;
  addOutline(ring, 12, 1.0f, 0.12f, 0.0f, rgba(255, 255, 255));
  makeGeometry("ring", makeMeshAttr(ring), grow);
}

void addTarget(int kind, igGroup* root) {
  const uint32_t colour = toRgba(kNoteColours[kind % 4]);
  auto* target = makeNode<igGroup>("igGroup", noteSceneName(kNoteTargetFirstChild + kind).c_str(), root);
  FlatMesh symbol;
  addSymbol(symbol, kind, 0.14f, rgba(200, 200, 200));
  // Hold kinds (8 to 11) get the arrow here too, but the outer ring is drawn only by addFlying.
  if (kind >= 4) addArrow(symbol, kind, rgba(200, 200, 200));
  makeGeometry("symbol", makeMeshAttr(symbol), target);
  // Clockwise: the angle falls.
  igTransform* hand =
      makeAnimatedTransform("hand", target, {0, kNoteTargetEnd / 2, kNoteTargetEnd}, {0.0f, -180.0f, -360.0f}, true);
  FlatMesh pointer;
  // The bar starts at the origin, so the hand turns about its end and not its middle; unturned, it
  // points up. At -360 degrees it stands upright again, which is where the clamp leaves it.
  addBar(pointer, igVec3f(0.0f, 0.0f, 0.0f), igVec3f(0.0f, 0.7f, 0.0f), 0.1f, colour);
  makeGeometry("pointer", makeMeshAttr(pointer), hand);
}

void addFlying(int kind, igGroup* root) {
  const uint32_t colour = toRgba(kNoteColours[kind % 4]);
  auto* flying = makeNode<igGroup>("igGroup", noteSceneName(kNoteFlyingFirstChild + kind).c_str(), root);
  FlatMesh symbol;
  addSymbol(symbol, kind, 0.22f, colour);
  if (kind >= 4) addArrow(symbol, kind, colour);
  if (kind >= 8) addOutline(symbol, 12, 1.25f, 0.08f, 0.0f, colour);
  makeGeometry("symbol", makeMeshAttr(symbol), flying);
}

// Alpha across one texture row of `height` pixels: clear at the edges,
// rising to opaque over a quarter of the row, opaque in the middle half.
float rowAlpha(int y, int height) {
  // For the 16-pixel rows used here the centre is 7.5: y = 0 gives 0, y = 2 gives 2 / 3.75 = 0.53
  // and y = 4 is already cut to 1. The height must exceed 1, or the divisor is 0.
  const float centre = 0.5f * static_cast<float>(height - 1);
  const float fromEdge = centre - std::fabs(static_cast<float>(y) - centre);
  return std::min(1.0f, fromEdge / (0.5f * centre));
}

}  // namespace

const char* noteModelName() { return "notes.igb"; }

std::string trailImageName(int set) { return set >= 0 && set < kTrailImageCount ? kTrailNames[set] : ""; }

std::string noteSceneName(int child) {
  if (child == 0) return "appear";
  const bool target = child < kNoteFlyingFirstChild;
  // Undoes the offset that addTarget and addFlying add to the kind: child 16 is 16 - 13 = 3, so
  // "flying03".
  const int kind = child - (target ? kNoteTargetFirstChild : kNoteFlyingFirstChild);
  return (target ? "target" : "flying") + std::string(kind < 10 ? "0" : "") + std::to_string(kind);
}

std::string writeNoteModelBytes() {
  auto* scene = igSceneInfo::instantiateFromPool(nullptr);
  auto* root = igGroup::instantiateFromPool(nullptr);
  root->setName("notes");
  scene->setSceneGraph(root);
  root->release();  // the scene holds it
  scene->_animationEnd = kNoteTargetEnd;
  // The order of these calls fixes the child numbers: appear is 0, targets take 1 to 12 and flying
  // models 13 to 24. A child added in between would shift those after it.
  addAppear(root);
  for (int kind = 0; kind < kNoteKindCount; ++kind) addTarget(kind, root);
  for (int kind = 0; kind < kNoteKindCount; ++kind) addFlying(kind, root);
  return writeInfoListBytes({scene});
}

bool writeTrailImageBytes(int set, std::string& bytes, std::string& message) {
  if (set < 0 || set >= kTrailImageCount) {
    message = "no trail image " + std::to_string(set);
    return false;
  }
  constexpr float kPaleBlue[4] = {0.6f, 0.8f, 1.0f, 1.0f};
  constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const float(&firstRow)[4] = set == 0 ? kPaleBlue : kNoteColours[set - 1];
  const float(&secondRow)[4] = set == 0 ? kWhite : kNoteColours[set - 1];
  constexpr int kRowHeight = kTrailImageHeight / 2;
  std::vector<uint32_t> pixels(static_cast<std::size_t>(kTrailImageWidth) * kTrailImageHeight);
  for (int y = 0; y < kTrailImageHeight; ++y) {
    const float(&colour)[4] = y < kRowHeight ? firstRow : secondRow;
    // The remainder restarts the fade in the lower half: y = 20 is pixel 4 of the second row and
    // opaque.
    const float alpha = rowAlpha(y % kRowHeight, kRowHeight);
    for (int x = 0; x < kTrailImageWidth; ++x) {
      // Eight bright pixels, then eight at three quarters. The 64-pixel width holds four whole
      // periods, so the pattern joins up when the strip repeats. Alpha is not dimmed.
      const float light = (x % 16) < 8 ? 1.0f : 0.75f;
      const float pixel[4] = {colour[0] * light, colour[1] * light, colour[2] * light, alpha};
      pixels[static_cast<std::size_t>(y) * kTrailImageWidth + x] = toRgba(pixel);
    }
  }
  auto* image = Gfx::igImage::instantiateFromPool(nullptr);
  image->setImageFromMemory(reinterpret_cast<const unsigned char*>(pixels.data()),
                            Gfx::IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, kTrailImageWidth, kTrailImageHeight);
  const bool written = koru2::discgen::EncodeImagePng(image, bytes, message);
  image->release();
  return written;
}

bool writeNoteFiles(std::vector<DiscSceneFile>& files, std::string& message) {
  Attrs::igRegisterAttrsClasses();
  igRegisterSgClasses();
  Utils::igRegisterUtilsClasses();
  DiscSceneFile models{kNoteModelFile, noteModelName(), writeNoteModelBytes()};
  if (models.bytes.empty()) {
    message = std::string("the IGB writer failed for ") + noteModelName();
    return false;
  }
  files.push_back(std::move(models));
  for (int set = 0; set < kTrailImageCount; ++set) {
    DiscSceneFile image{kTrailImageFirstFile + set, kTrailNames[set], {}};
    // A failure here leaves the model and any earlier images in `files`; the message comes from
    // writeTrailImageBytes.
    if (!writeTrailImageBytes(set, image.bytes, message)) return false;
    files.push_back(std::move(image));
  }
  return true;
}

}  // namespace Gap::Sg::discgen

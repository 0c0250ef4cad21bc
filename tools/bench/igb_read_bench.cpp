// Reading IGB files from memory, with the engine started as the game starts
// it (its configured pools):
// - the generator's files of 1,000 and 100,000 objects, read into a
//   directory and released; ends with the cost per object at 100,000 over
//   the cost at 1,000 (the goal: at most 1.3), and a plain copy of the large
//   file's bytes for scale;
// - a realistic scene (1,366 objects, 1.3 MB: 100 transformed props with
//   attribute sets, vertex and index arrays, sharing 16 textures) written by
//   the engine's own writer, read and released, against building and releasing the same
//   scene in code; ends with read over build (the goal: at most 1.5).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igColorAttr.h"
#include "engine/attrs/igGeometryAttr1_5.h"
#include "engine/attrs/igMaterialAttrs.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/geometry/igVertexArray.h"
#include "engine/gfx/image/igImage.h"
#include "engine/math/igVec3f.h"
#include "engine/math/igVec4f.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igTransform.h"
#include "tools/bench/ratioReporter.h"
#include "tools/fuzz/igbReadHarness.h"
#include "tools/fuzz/igbUseHarness.h"

namespace {

using namespace Gap;
using namespace Gap::Core;

// The pair gives the per-object ratio that main prints; kLargeCount also picks the cache slot in
// generated.
constexpr int kSmallCount = 1000;
constexpr int kLargeCount = 100000;

// The outcome is kept from the first call, failure included, so a failed start is not tried again.
// Libraries are registered only once the engine is up.
bool start() {
  static const bool started = [] {
    if (!igbharness::startAsTheGame()) return false;
    igbuse::registerLibraries();
    return true;
  }();
  return started;
}

// --- The generator's files ------------------------------------------------

const std::string& generated(int count) {
  // Slot 1 holds the file of kLargeCount objects and slot 0 that of any other count. A third count
  // would therefore get whatever slot 0 already holds, so add a slot before adding a size.
  static std::string files[2];
  std::string& bytes = files[count == kLargeCount];
  // An empty string means not made yet; if the engine does not start it stays empty, and
  // BM_ReadIGBFromMemory skips on that.
  if (bytes.empty() && start()) {
    igbgen::Options options;
    options.count = count;
    // The shared layout's entry index holds 16-bit positions: too few here.
    options.shared = false;
    bytes = igbharness::generate(options);
  }
  return bytes;
}

// Reads the file from memory and releases the directory; with the release
// left out of the time, the read alone shows where the time goes.
void BM_ReadIGBFromMemory(benchmark::State& state, int count, bool timeRelease) {
  // Generated before the loop, so making the file is never part of the time.
  const std::string& bytes = generated(count);
  if (bytes.empty()) {
    state.SkipWithError("the generator wrote no file");
    return;
  }
  for (auto _ : state) {
    int result = 0;
    igIGBFile* directory = igbharness::read(bytes.data(), bytes.size(), &result);
    benchmark::DoNotOptimize(directory);
    // The directory is released in both cases, so memory does not pile up over the iterations;
    // only the clock differs.
    if (!timeRelease) state.PauseTiming();
    igObject::releaseIfSet(directory);
    if (!timeRelease) state.ResumeTiming();
    // A full read returns the object count plus two, 1002 for the small file. The check follows
    // the release so that a refused read leaves nothing held, and the loop must be left at once
    // after SkipWithError.
    if (result != count + 2) {
      state.SkipWithError("the reader refused the file");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

// One registration of BM_ReadIGBFromMemory. The name is also the key by which main looks up the
// time.
struct ReadRun {
  const char* name;
  int count;
  bool timeRelease;
};
// Order matters: main divides the time of entry 1 by that of entry 0, per object. The third entry
// is only reported, to show the read's own share.
constexpr ReadRun kReadRuns[] = {{"BM_ReadIGBFromMemory/AndRelease/1000", kSmallCount, true},
                                 {"BM_ReadIGBFromMemory/AndRelease/100000", kLargeCount, true},
                                 {"BM_ReadIGBFromMemory/WithoutRelease/100000", kLargeCount, false}};

void BM_CopyIGBBytes(benchmark::State& state) {
  const std::string& bytes = generated(kLargeCount);
  std::vector<char> copy(bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::ClobberMemory();
  }
  // Items are counted as objects here too, so the copy's rate stands beside that of the large
  // read.
  state.SetItemsProcessed(state.iterations() * kLargeCount);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_CopyIGBBytes)->Unit(benchmark::kMillisecond);

// --- The realistic scene --------------------------------------------------

constexpr int kProps = 100;
// Prop p takes texture p % 16, so with 100 props textures 0 to 3 serve seven props each and the
// others six.
constexpr int kTextures = 16;
// At four bytes a pixel each texture is 65,536 bytes and the sixteen together 1,048,576, which is
// most of the scene file's size.
constexpr unsigned int kTextureSide = 128;
constexpr unsigned int kVertices = 64;
// 62 triangles of three corners, 186 indices; makeProp divides by 3 again for the primitive count.
constexpr unsigned int kIndices = 3 * 62;

// Made once: the textures' pixels, and each prop's vertices and indices.
struct SceneData {
  SceneData() {
    pixels.resize(kTextureSide * kTextureSide * 4);
    // The product alone would repeat every 256 bytes; adding i / 509 shifts the pattern as it goes
    // on.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 31 + i / 509);
    // An 8 by 8 grid with uneven heights: vertex 11 lies at x 3, y 1, and z 0.25 * (77 % 5) = 0.5.
    for (unsigned int v = 0; v < kVertices; ++v) {
      const float x = static_cast<float>(v % 8);
      const float y = static_cast<float>(v / 8);
      positions.push_back({x, y, 0.25f * static_cast<float>((v * 7) % 5)});
      normals.push_back({0.0f, 0.0f, 1.0f});
    }
    for (unsigned int t = 0; t < kIndices / 3; ++t) {
      for (unsigned int corner : {t / 2 + t % 2, t / 2 + 1, t / 2 + 8}) indices.push_back(corner % kVertices);
    }
  }
  std::vector<unsigned char> pixels;
  std::vector<Math::igVec3f> positions;
  std::vector<Math::igVec3f> normals;
  std::vector<unsigned int> indices;
};

// Made on the first call and kept, so building the scene again does not pay for generating its
// pixels again.
const SceneData& sceneData() {
  static const SceneData data;
  return data;
}

// Returns a bind attribute whose one reference is the caller's. Image and texture are released
// here as soon as their holder has them, so the chain from bind to texture to image keeps them
// alive.
Attrs::igTextureBindAttr* makeTexture(int index) {
  const SceneData& data = sceneData();
  auto* image = Gfx::igImage::instantiateFromPool(nullptr);
  image->setImage(data.pixels.data(), Gfx::IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, Gfx::IG_GFX_IMAGE_ORDER_DEFAULT,
                  kTextureSide, kTextureSide);
  char name[32];
  std::snprintf(name, sizeof name, "textures/prop%02d.png", index);
  image->setName(name);
  auto* texture = Attrs::igTextureAttr::instantiateFromPool(nullptr);
  texture->setImage(image, 0);
  image->release();
  auto* bind = Attrs::igTextureBindAttr::instantiateFromPool(nullptr);
  bind->setTexture(texture);
  texture->release();
  return bind;
}

// Builds transform, attribute set and geometry from the inside out, dropping the local reference
// to each node once its parent holds it. The returned transform belongs to the caller; the texture
// is borrowed, and its reference stays with buildScene.
Sg::igTransform* makeProp(int index, Attrs::igTextureBindAttr* texture) {
  const SceneData& data = sceneData();
  auto* vertices = Gfx::igVertexArray1_1::instantiateFromPool(nullptr);
  vertices->configure(0x5, kVertices, 0);
  for (unsigned int v = 0; v < kVertices; ++v) {
    vertices->setPosition(v, data.positions[v]);
    vertices->setNormal(v, data.normals[v]);
  }
  auto* indices = Gfx::igIndexArray::instantiateFromPool(nullptr);
  indices->configure(kIndices, 0, Gfx::IG_GFX_INDEX_SIZE_16_BIT);
  for (unsigned int i = 0; i < kIndices; ++i) indices->setIndex16(i, data.indices[i]);
  auto* drawn = Attrs::igGeometryAttr1_5::instantiateFromPool(nullptr);
  drawn->_vertexArray = vertices;
  drawn->_indexArray = indices;
  drawn->setPrimitives(Gfx::IG_GFX_DRAW_TRIANGLES, kIndices / 3, 0);
  auto* geometry = Sg::igGeometry::instantiateFromPool(nullptr);
  geometry->appendAttr(drawn);
  drawn->release();

  auto* material = Attrs::igMaterialAttr::instantiateFromPool(nullptr);
  material->setDiffuse({0.5f, 0.25f * static_cast<float>(index % 4), 0.75f, 1.0f});
  auto* color = Attrs::igColorAttr::instantiateFromPool(nullptr);
  // Alpha runs from 0.5 for prop 0 to 0.995 for prop 99, so no two props have the same colour,
  // while the diffuse values repeat every four props.
  color->setColor(1.0f, 1.0f, 1.0f, 0.5f + 0.005f * static_cast<float>(index));
  auto* set = Sg::igAttrSet::instantiateFromPool(nullptr);
  set->appendAttr(texture);
  set->appendAttr(material);
  set->appendAttr(color);
  material->release();
  color->release();
  set->appendChild(geometry);
  geometry->release();

  auto* transform = Sg::igTransform::instantiateFromPool(nullptr);
  // Props stand in rows of ten, four units apart: prop 37 goes to x 28, y 12.
  Math::igMatrix44f::setTranslation(
      transform->_m, {static_cast<float>(index % 10) * 4.0f, static_cast<float>(index / 10) * 4.0f, 0.0f});
  transform->appendChild(set);
  set->release();
  return transform;
}

// The scene as the game's artists would export it; the caller releases it.
Sg::igGroup* buildScene() {
  Attrs::igTextureBindAttr* textures[kTextures];
  for (int t = 0; t < kTextures; ++t) textures[t] = makeTexture(t);
  auto* root = Sg::igGroup::instantiateFromPool(nullptr);
  for (int p = 0; p < kProps; ++p) {
    Sg::igTransform* prop = makeProp(p, textures[p % kTextures]);
    root->appendChild(prop);
    prop->release();
  }
  // The array's references are dropped only after the last prop is made, since each texture is
  // handed to several props. From here on the root alone keeps the scene alive.
  for (Attrs::igTextureBindAttr* texture : textures) texture->release();
  return root;
}

struct SceneFile {
  std::string bytes;
  // The reader's result, and the objects the directory names.
  int result = 0;
  int objects = 0;
};

// The scene is built, written and read back once, outside any timing. That first read supplies the
// result and object count against which BM_ReadScene judges its own reads.
const SceneFile& sceneFile() {
  static const SceneFile file = [] {
    SceneFile made;
    if (!start()) return made;
    Sg::igGroup* root = buildScene();
    int written = 0;
    made.bytes = igbgen::writeObjectBytes(root, "scene", false, &written);
    root->release();
    // Empty bytes are the sign of a failed write that BM_ReadScene tests for.
    if (written <= 0) made.bytes.clear();
    igIGBFile* directory = igbharness::read(made.bytes.data(), made.bytes.size(), &made.result);
    // Counts the entries that are object entries and also have an object behind them; each adds
    // one, as the condition is a bool.
    for (int i = 0; directory && i < directory->getEntryCount(); ++i)
      made.objects += directory->getEntry(i)->isOfType(igObjectDirEntry::getClassMeta()) && directory->getRef(i);
    igbgen::releaseReadDirectory(directory);
    return made;
  }();
  return file;
}

void BM_ReadScene(benchmark::State& state) {
  const SceneFile& file = sceneFile();
  if (file.bytes.empty() || file.objects <= 0) {
    state.SkipWithError("the scene was not written or not read");
    return;
  }
  for (auto _ : state) {
    int result = 0;
    igIGBFile* directory = igbharness::read(file.bytes.data(), file.bytes.size(), &result);
    benchmark::DoNotOptimize(directory);
    igbgen::releaseReadDirectory(directory);
    // There is no fixed number to expect here, so each read must repeat the result of the first
    // one.
    if (result != file.result) {
      state.SkipWithError("the reader refused the scene");
      return;
    }
  }
  state.counters["objects"] = file.objects;
  state.counters["bytes"] = static_cast<double>(file.bytes.size());
}
BENCHMARK(BM_ReadScene)->Unit(benchmark::kMicrosecond);

// The release is timed here as it is in BM_ReadScene, so the printed ratio compares a whole life
// of the scene on both sides.
void BM_BuildScene(benchmark::State& state) {
  if (!start()) {
    state.SkipWithError("the engine did not start");
    return;
  }
  for (auto _ : state) {
    Sg::igGroup* root = buildScene();
    benchmark::DoNotOptimize(root);
    root->release();
  }
}
BENCHMARK(BM_BuildScene)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Initialize takes the library's own flags out of argv, so what is left is unrecognised and ends
  // the program before anything runs.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (const ReadRun& run : kReadRuns)
    benchmark::RegisterBenchmark(run.name, BM_ReadIGBFromMemory, run.count, run.timeRelease)
        ->Unit(benchmark::kMillisecond);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Times are divided by the object count first: 0.5 ms for 1,000 and 60 ms for 100,000 would give
  // 1.20. The unit cancels because both runs are registered in milliseconds.
  const double few = reporter.time(kReadRuns[0].name) / kSmallCount;
  const double many = reporter.time(kReadRuns[1].name) / kLargeCount;
  // The tests guard the division and leave the line out when a time is missing, as when a filter
  // has deselected one of the two runs.
  if (few > 0.0 && many > 0.0) std::printf("read and release per object, 100,000 / 1,000 objects: %.2f\n", many / few);
  // Both scene benchmarks report in microseconds, which their ratio depends on; change the unit of
  // one only together with the other.
  const double read = reporter.time("BM_ReadScene");
  const double built = reporter.time("BM_BuildScene");
  if (read > 0.0 && built > 0.0) std::printf("scene read and release / build and release: %.2f\n", read / built);
  benchmark::Shutdown();
  return 0;
}

// What the scene-graph fuzz harness does with an input, and its seed and
// regression test too: the bytes are loaded as a scene file through the
// resource manager from memory, as the game loads scenes; the scene info's
// graph is prepared by the setup pass (setupGraph), then drawn by two
// frustum-culling drawing passes from two cameras (walk order, then sorted),
// each display list applied to the console context in a frame of its own;
// rays and a box are then intersected with the graph. Characters are
// animated as the game animates them: for each animation database of the
// file that lists a skeleton, an actor with a combiner set to that skeleton
// draws the database's first appearance while it plays the file's
// animations, the first alone, then the others faded in. The directory is
// unloaded again.
//
// The Core must run with every library registered and the console context
// started (igbUseHarness.h's registerLibraries and startContext); the
// program defines the sink file's meta object (linking the disc generator
// does).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/attrs/igDisplayListAttr.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/io/igResource.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/math/igAABox.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igRay.h"
#include "engine/math/igVolumeLists.h"
#include "engine/sg/igActor.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationBlendParameters.h"
#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igAppearance.h"
#include "engine/sg/igFrustCullTraversal.h"
#include "engine/sg/igGraphSetupHelper.h"
#include "engine/sg/igIntersectTraversal.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igProbe.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSkeleton.h"
#include "tests/engine/core/io/igMemoryFileLoads.h"
#include "tools/fuzz/igbUseHarness.h"

namespace Gap::Sg::sceneharness {

// The name the input is loaded under.
inline constexpr const char* kFileName = "fuzz_scene.igb";
// Hits the intersection pass reports before it stops.
constexpr int kHitBudget = 256;

// One camera of the drawing pass: where it stands, where it looks, the
// pass time in nanoseconds.
struct Camera {
  Math::igVec3f eye;
  Math::igVec3f target;
  int64_t time;
};

// The reference scene's own view, drawn in walk order, then a view from the
// side and behind, later in time, drawn sorted.
inline constexpr Camera kWalkOrderCamera = {{0.0f, 2.0f, 12.0f}, {0.0f, 0.0f, 0.0f}, 1500000000};
inline constexpr Camera kSortedCamera = {{9.0f, 4.0f, -7.0f}, {0.0f, 0.5f, 0.0f}, 2500000000};

// One frame of the graph seen from the camera: the pass over the graph,
// its whole display list applied to the context between beginScene and
// endScene, and the pass reset so that it gives its pools back.
inline void drawFrame(igFrustCullTraversal* pass, igNode* root, const Camera& camera) {
  Core::igbuse::Stage& stage = Core::igbuse::stage();
  Core::igbuse::resetContext(stage.context, stage.screen);
  Math::igMatrix44f view;
  Math::igMatrix44f::makeLookAt(view, camera.eye, camera.target, {0.0f, 1.0f, 0.0f});
  pass->setViewMatrix(view);
  pass->setPerspective(45.0f, -1.0f, 1.0f, 0.5f, 1000.0f);
  pass->setTime(camera.time);
  pass->reset();
  pass->apply(root);
  stage.context->beginScene();
  if (Attrs::igDisplayListAttr* list = pass->getDisplayList(igCommonTraversal::kDisplayListWhole))
    list->apply(stage.context);
  stage.context->endScene();
  pass->reset();
}

// Hits of the current intersection pass.
inline int gHits = 0;

// Counts hits, stopping the pass at the budget.
inline int countHit(igIntersectTraversal*, igNode*, igIntersectTraversal::HitRecord*) {
  return ++gHits >= kHitBudget ? 2 : 0;
}

// Adds a ray of length 100 (the direction normalised) tested for the faces.
inline void addRay(igProbe* probe, const Math::igVec3f& from, const Math::igVec3f& direction, int faces) {
  auto* ray = Math::igRay::instantiateFromPool(nullptr);
  if (!ray) return;
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  ray->_pos = from;
  ray->_dir = {direction.x / length, direction.y / length, direction.z / length};
  ray->_len = 100.0f;
  probe->_rays->append(ray);
  ray->release();
  Core::igIntList* faceTypes = probe->_intersectFaceType;
  const int n = faceTypes->getCount();
  faceTypes->setCount(n + 1, 4);
  static_cast<int*>(faceTypes->getData())[n] = faces;
}

// The passes, made once as the game makes its passes, each keeping its
// modes: two drawing passes on the console context, one in walk order and
// one sorting opaque and transparent packages; the intersection pass with
// its probe (node bounds against a box about the origin; geometry bounds and
// triangles against three rays: from the first camera to the origin, down
// through the centre, along x just above the floor).
struct Passes {
  igFrustCullTraversal* walkOrder = nullptr;
  igFrustCullTraversal* sorted = nullptr;
  igIntersectTraversal* intersect = nullptr;
};

inline Passes& passes() {
  static Passes made;
  return made;
}

// Makes the passes once (after startContext); false when one is missing.
// A drawing pass on the console context at the caller's time, sorting or
// keeping walk order; null when it cannot be made.
inline igFrustCullTraversal* newDrawingPass(bool sorted) {
  auto* pass = igFrustCullTraversal::instantiateFromPool(nullptr);
  if (!pass) return nullptr;
  pass->setVisualContext(Core::igbuse::stage().context);
  pass->_displayListInProjection = true;
  pass->_userTimeState = true;
  pass->setSortMode(igCommonTraversal::kSortOpaque, sorted);
  pass->setSortMode(igCommonTraversal::kSortTransparent, sorted);
  return pass;
}

inline bool startPasses() {
  Passes& made = passes();
  if (made.walkOrder) return true;
  made.walkOrder = newDrawingPass(false);
  made.sorted = newDrawingPass(true);
  made.intersect = igIntersectTraversal::instantiateFromPool(nullptr);
  if (!made.walkOrder || !made.sorted || !made.intersect) return false;
  igProbe* probe = made.intersect->_probe;
  auto* box = Math::igAABox::instantiateFromPool(nullptr);
  if (!probe || !probe->_rays || !probe->_intersectFaceType || !box) {
    Core::igObject::releaseIfSet(box);
    return false;
  }
  box->_min = {-3.0f, -3.0f, -3.0f};
  box->_max = {3.0f, 3.0f, 3.0f};
  Core::igObject::releaseIfSet(probe->_volume);
  probe->_volume = box;
  addRay(probe, kWalkOrderCamera.eye, {0.0f, -2.0f, -12.0f}, Math::igRay::kFront);
  addRay(probe, {0.1f, 20.0f, 0.1f}, {0.0f, -1.0f, 0.0f}, Math::igRay::kBothSides);
  addRay(probe, {-30.0f, 0.25f, 0.0f}, {1.0f, 0.0f, 0.0f}, Math::igRay::kBack);
  made.intersect->_mode = igIntersectTraversal::kModeNodeBounds | igIntersectTraversal::kModeGeometryBounds |
                          igIntersectTraversal::kModeTriangles;
  made.intersect->_hitProc = &countHit;
  return true;
}

// Loads the bytes as a scene file through the resource manager, as the game
// loads scenes from the disc; answers the directory's first scene info
// (null when the load fails or the file has none). unload gives it back.
inline igSceneInfo* load(const uint8_t* data, std::size_t size) {
  Core::igResource* resource = Core::igResource::getInstance();
  if (!resource) return nullptr;
  Core::igMemoryFile::registerMemoryFile(kFileName, const_cast<uint8_t*>(data), static_cast<unsigned int>(size));
  Core::igDirectory* directory = nullptr;
  {
    Core::testing::MemoryFileLoads loads;
    directory = resource->loadSynchronous(kFileName);
  }
  Core::igMemoryFile::unregisterMemoryFile(kFileName);
  if (!directory) return nullptr;
  return static_cast<igSceneInfo*>(resource->getInfo(kFileName, "igSceneInfo", 0));
}

inline void unload() {
  if (Core::igResource* resource = Core::igResource::getInstance()) resource->unloadDirectory(kFileName);
}

// Frames an actor is drawn in: the first animation alone, then the fade.
inline constexpr int64_t kActorFrames[] = {0, 500000000, 600000000, 2000000000};

// The animations of every animation database of the file, played by an
// actor of each database that lists a skeleton (see the top).
inline void animateActors(Core::igResource* resource) {
  igAnimationDatabase* databases[4] = {};
  int count = 0;
  while (count < 4) {
    auto* database = static_cast<igAnimationDatabase*>(resource->getInfo(kFileName, "igAnimationDatabase", count));
    if (!database) break;
    databases[count++] = database;
  }
  for (int d = 0; d < count; ++d) {
    igAnimationDatabase* database = databases[d];
    auto* skeleton =
        database->_skeletonList->getCount() > 0 ? static_cast<igSkeleton*>(database->_skeletonList->get(0)) : nullptr;
    if (!skeleton) continue;
    auto* combiner = igAnimationCombiner::instantiateFromPool(nullptr);
    auto* actor = igActor::instantiateFromPool(nullptr);
    if (!combiner || !actor) {
      Core::igObject::releaseIfSet(combiner);
      Core::igObject::releaseIfSet(actor);
      return;
    }
    combiner->setSkeleton(skeleton);
    actor->setAnimationSystem(combiner);
    if (database->_appearanceList->getCount() > 0) {
      actor->_appearance = static_cast<igAppearance*>(database->_appearanceList->get(0));
      Core::igObject::addRefIfSet(actor->_appearance);
    }
    bool first = true;
    for (int a = 0; a < count; ++a)
      for (int i = 0; i < databases[a]->_animationList->getCount(); ++i) {
        igAnimationBlendParameters play;
        play.setAnimation(static_cast<igAnimation*>(databases[a]->_animationList->get(i)));
        if (!first) {
          play._blendStartRatio = 0.0f;
          play._blendEndRatio = 1.0f;
          play._blendDuration = 333333333;
        }
        first = false;
        combiner->addAnimation(play);
      }
    for (int64_t time : kActorFrames)
      drawFrame(passes().walkOrder, actor, {kWalkOrderCamera.eye, {0.0f, 2.0f, 0.0f}, time});
    actor->release();
    combiner->release();
  }
}

// Everything above for one input (the passes made).
inline void run(const uint8_t* data, std::size_t size) {
  igSceneInfo* info = load(data, size);
  if (info && info->_sceneGraph) {
    igNode* root = info->_sceneGraph;
    Passes& made = passes();
    made.walkOrder->reset();
    igGraphSetupHelper::setupGraph(made.walkOrder, root);
    drawFrame(made.walkOrder, root, kWalkOrderCamera);
    drawFrame(made.sorted, root, kSortedCamera);
    gHits = 0;
    made.intersect->apply(root);
  }
  if (Core::igResource* resource = Core::igResource::getInstance()) animateActors(resource);
  unload();
}

}  // namespace Gap::Sg::sceneharness

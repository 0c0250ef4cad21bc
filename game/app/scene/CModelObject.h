// A loadable 3D model: a scene from an object file, optionally with an
// animated actor, data pumps that animate fields of the scene on the
// model's clock, and a short chain of nodes above the scene carrying the
// model's position, rotation and scale, an optional billboard and an
// optional time transform.
//
// The record is plain (no virtual operations) and embedded in its owner.
// A load returns the model's top node, already registered with the render
// layers; the owner attaches it to a layer target and detaches it before
// Release. Main thread only.
//
// One file can serve many models: a preload leaves its loaded directory in
// place, and each Instantiate builds a model from one child of its scene's
// root; CloneFrom makes further instances of a loaded model that share its
// scene graph and pumps but own their actor and clock.
//
// Clock: the animation time at absolute time `now` (ns) is
//   offset + (now - anchor) x rate,
// and the time transform (when present) always holds scale = rate and
// bias = offset - anchor x rate, so its subtree sees the same time.
#pragma once

#include <cstdint>

#include "engine/core/io/igInfoList.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igActor.h"
#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igAppearance.h"
#include "engine/sg/igBillboard.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSkeleton.h"
#include "engine/sg/igSkin.h"
#include "engine/sg/igTimeTransform.h"
#include "engine/sg/igTransform.h"

namespace stage {

// How a model's clock behaves at the end of its animation.
enum ModelPlayMode : int32_t {
  kPlayNone = 0,  // no clock, no data pumps: the scene keeps its loaded pose
  kPlayOnce = 1,  // the update reports the end
  kPlayStop = 2,  // holds the end time
  kPlayLoop = 3,  // wraps
};

// Which pump infos of a preloaded file animate an instance, and how long its
// animation is: up to two infos by index, a negative index ending the list.
struct PumpSelection {
  int32_t first = -1;
  int32_t second = -1;
  alignas(8) int64_t endTime = 0;
};
static_assert(sizeof(PumpSelection) == 16, "the selection record's size");

class CModelObject {
 public:
  using NodeRef = Gap::Core::igSmartPointer<Gap::Sg::igTransform>;

  // Everything null or 0 (scale included), no current animation.
  CModelObject() = default;
  CModelObject(const CModelObject&) = delete;
  CModelObject& operator=(const CModelObject&) = delete;

  // Staged load of object file `fileId` through the file loader, polled
  // once per frame until `out` is not null. A failed read, and a file
  // without a scene, end with an empty model whose node is a bare
  // transform that is not registered with the layers.
  static void Load(NodeRef& out, CModelObject* model, int32_t fileId, int32_t playMode, bool billboard,
                   bool timeTransform);
  // Builds the model at once from the loader's current, finished request
  // (steps 3 and 4 of Load without freeing the buffer, which stays the
  // caller's), having the loader load it as IGB first when it is not loaded:
  // a file registered once as a memory file gives each call a model of its
  // own objects. A file without a scene gives the empty model of a failed
  // read.
  static void InstantiateLoaded(NodeRef& out, CModelObject* model, int32_t fileId, int32_t playMode, bool billboard,
                                bool timeTransform);
  // Unloads file `fileId` from the resource manager and frees the loader's
  // buffer.
  static void ReleaseLoadedFile(int32_t fileId);

  // Polled once per frame until true: reads file `fileId` through the
  // loader and leaves its loaded directory in place for Instantiate. The
  // loader's load result tells whether the read worked; after a failed or
  // refused read, and for a file without a scene, the model is released.
  // Either way the caller ends with ReleaseLoadedFile.
  static bool PreloadFile(CModelObject* model, int32_t fileId);
  // Builds the model at once from the directory the last preload left: the
  // child `childIndex` of its scene's root, wrapped in a scene of its own
  // whose animation ends at the selection's end time, the selected pump
  // infos, and the file's actor bound as a load binds it. A directory
  // without a scene, or an index outside the root's children, gives the
  // empty model of a failed read. The directory stays loaded.
  static void Instantiate(NodeRef& out, CModelObject* model, int32_t childIndex, const PumpSelection& pumps,
                          int32_t playMode, bool billboard, bool timeTransform);
  // Makes the model another instance of the loaded `source`: the scene
  // graph, pump infos and the actor's database, appearance, skeleton and
  // skin are shared and kept alive by the clone's own references (the
  // source may be released first); the actor, combiner, chain and clock are
  // the clone's. The source's actor moves from inside the shared graph to
  // beside it in the source's chain, so that each instance draws its own.
  // The clock is anchored at `start`; a negative start builds no time
  // transform. An unloaded source, or the model itself as source, gives a
  // null node and a released model.
  static void CloneFrom(NodeRef& out, CModelObject* model, CModelObject* source, int64_t start);

  // Takes the chain apart and drops every reference; the record can be
  // loaded again. Nothing without a node. The caller detaches the node from
  // the layers first.
  void Release();
  void ResetLoadStep() { _loadStep = 0; }

  // Applies a changed transform, runs the clock and the pumps. False when
  // the model is not loaded, or for a ONCE model whose time passed its end
  // in this frame (its pumps then do not run).
  bool Update(int64_t now);

  // Anchors the clock at `start` (offset and rate stay); a negative start
  // resets rate to 1 and anchor, offset and set offset to 0. Both reset the
  // loop count.
  void SetStartTime(int64_t start);
  // The next three do nothing on a model without time transform.
  // A negative rate resets the clock like a negative start time (the loop
  // count stays); otherwise the animation time jumps to the new rate's.
  void SetPlaybackRate(float rate);
  // Changes the rate at `now` keeping the animation time continuous.
  void ChangePlaybackRate(int64_t now, float rate);
  void SetTimeOffset(int64_t offset);
  // Moves the anchor only (0 for a negative time); the time transform keeps
  // its bias until the next clock operation.
  void SetAnchor(int64_t anchor) { _anchor = anchor < 0 ? 0 : anchor; }
  void RestoreOffset() { _offset = _setOffset; }

  // Plays actor animation `index` from `start` (ns), blending over `blend`
  // frames of 1/60 s (0 or less cuts). Nothing without an animation
  // database, for an index it lacks, or for the current animation unless
  // forced.
  void PlayAnimation(int32_t index, int64_t start, float blend, bool force);

  void SetPosition(float x, float y, float z);
  void AddPosition(float dx, float dy, float dz);
  void SetRotationX(float degrees);
  void SetRotationY(float degrees);
  void SetRotationZ(float degrees);
  void SetScaleX(float scale);
  void SetScaleY(float scale);
  void SetScaleZ(float scale);
  // Identity matrices on the node and the inner node, position and
  // rotation 0, scale 1, dirty clear.
  void ResetTransform();
  const Gap::Math::igVec3f& GetPosition() const { return _position; }
  float GetRotationX() const { return _rotation.x; }
  float GetRotationY() const { return _rotation.y; }
  float GetRotationZ() const { return _rotation.z; }

  Gap::Core::igSmartPointer<Gap::Sg::igSceneInfo> GetSceneInfo() const { return _scene; }
  NodeRef GetNode() const { return _node; }
  Gap::Core::igSmartPointer<Gap::Sg::igBillboard> GetBillboard() const { return _billboard; }
  Gap::Core::igSmartPointer<Gap::Core::igInfoList> GetPumpInfos() const { return _pumpInfos; }
  bool HasBillboard() const { return _billboard != nullptr; }
  int32_t GetPlayMode() const { return _playMode; }
  int64_t GetEndTime() const { return _endTime; }
  // The first transform named `name` in the scene, depth first; null when
  // absent or not loaded.
  NodeRef FindTransform(const char* name) const;

  // Clock state, for owners that schedule by it.
  int64_t GetAnchor() const { return _anchor; }
  int64_t GetOffset() const { return _offset; }
  float GetRate() const { return _rate; }
  int32_t GetLoopCount() const { return _loopCount; }
  int32_t GetCurrentAnimation() const { return _currentAnimation; }
  Gap::Sg::igTimeTransform* GetTimeTransform() const { return _timeTransform; }
  Gap::Sg::igAnimationCombiner* GetCombiner() const { return _combiner; }
  Gap::Sg::igAnimationDatabase* GetAnimationDatabase() const { return _database; }

 private:
  // Steps of the staged load; a preload runs the first three.
  enum LoadStep : int32_t { kLoadIdle = 0, kLoadRequest = 1, kLoadWaiting = 2, kLoadBuild = 3, kLoadFinish = 4 };
  static constexpr int kBillboardMode = 3;

  // The directory's scene when it has a root to hang, else null.
  static Gap::Sg::igSceneInfo* FindLoadedScene(const char* directory);
  // Step 3 of a load: false, nothing taken, when the file has no scene.
  bool Build(int32_t fileId, int32_t playMode, bool billboard, bool timeTransform);
  // The end of every build: load step 0, the node registered with the
  // layers and handed out.
  void Publish(NodeRef& out);
  void BindActor(const char* directory);
  void TakeScene(const char* directory);
  void BuildChain(bool billboard, bool timeTransform);
  // The lowest node of the chain, under which the scene's root hangs.
  Gap::Sg::igGroup* GetLowestNode() const;
  // The clone's own actor and combiner over the source's shared animation
  // data.
  void MakeActorLike(const CModelObject& source);
  // The empty model of a failed read: a bare transform as node.
  void MakeEmpty(NodeRef& out);
  // The time transform to scale = rate, bias = offset - anchor x rate.
  void ApplyClock();
  // Rate 1, anchor, offset and set offset 0; time transform to (1, 0).
  void ResetClock();
  void ApplyTransform();

  int32_t _loadStep = 0;
  Gap::Core::igSmartPointer<Gap::Sg::igSceneInfo> _scene;
  Gap::Core::igSmartPointer<Gap::Sg::igActor> _actor;
  Gap::Core::igSmartPointer<Gap::Sg::igAnimationCombiner> _combiner;
  Gap::Core::igSmartPointer<Gap::Sg::igAnimationDatabase> _database;
  Gap::Core::igSmartPointer<Gap::Sg::igAppearance> _appearance;
  Gap::Core::igSmartPointer<Gap::Sg::igSkeleton> _skeleton;
  Gap::Core::igSmartPointer<Gap::Sg::igSkin> _skin;
  NodeRef _node;
  Gap::Core::igSmartPointer<Gap::Sg::igTimeTransform> _timeTransform;
  Gap::Core::igSmartPointer<Gap::Sg::igBillboard> _billboard;
  NodeRef _innerNode;
  Gap::Core::igSmartPointer<Gap::Core::igInfoList> _pumpInfos;
  alignas(8) int64_t _endTime = 0;
  alignas(8) int64_t _anchor = 0;
  alignas(8) int64_t _offset = 0;
  alignas(8) int64_t _setOffset = 0;
  float _rate = 0.0f;
  int32_t _playMode = kPlayNone;
  Gap::Math::igVec3f _position{0.0f, 0.0f, 0.0f};
  Gap::Math::igVec3f _rotation{0.0f, 0.0f, 0.0f};
  Gap::Math::igVec3f _scale{0.0f, 0.0f, 0.0f};
  uint8_t _dirty = 0;
  int32_t _loopCount = 0;
  int32_t _currentAnimation = -1;
};

static_assert(sizeof(CModelObject) == 144, "the model record's size");

}  // namespace stage

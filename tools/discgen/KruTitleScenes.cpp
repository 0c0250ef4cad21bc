/*
 * Builds the title backgrounds and the demo as small scene graphs of coloured boxes and gathers
 * their bytes with file ids and names. The per-file writers share one pattern: make a scene root,
 * hang boxes from it or from a keyed transform, and serialise the scene. The stage and the demo
 * also carry a camera under a moving transform. The gathering function registers the classes
 * first, and a direct caller of a writer must have done so already.
 */
#include "tools/discgen/KruTitleScenes.h"

#include <cmath>
#include <iterator>
#include <utility>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/math/igMatrix44f.h"
#include "engine/sg/igCamera.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igTransform.h"
#include "engine/utils/igUtilsLibrary.h"
#include "tools/discgen/KruHubSceneParts.h"
#include "tools/discgen/igDiscCamera.h"
#include "tools/discgen/igDiscShapes.h"

namespace Gap::Sg::discgen {

namespace {

using Math::igMatrix44f;
using Math::igVec3f;

// Each variant's colours: the ring, the floating bar, the floor, the wall.
constexpr uint32_t kVariantColours[kTitleVariants][4] = {
    {rgba(240, 120, 170), rgba(120, 200, 240), rgba(60, 50, 90), rgba(40, 40, 70)},
    {rgba(250, 200, 80), rgba(240, 120, 90), rgba(80, 60, 40), rgba(60, 40, 30)},
    {rgba(110, 230, 160), rgba(160, 130, 240), rgba(30, 70, 60), rgba(20, 50, 50)},
    {rgba(255, 255, 255), rgba(255, 215, 0), rgba(90, 90, 110), rgba(20, 20, 30)},
};

constexpr float kPi = 3.14159265f;

igVec3f aim() { return igVec3f(kTitleAim[0], kTitleAim[1], kTitleAim[2]); }

// The camera's place at `eye`, looking at the aim, as a key.
TransformKey cameraKey(int64_t time, const igVec3f& eye) { return {time, lookingMatrix(eye, aim())}; }

// The camera under its moving transform, on the scene's camera list.
void addCamera(igSceneInfo* scene, igGroup* root, igTransform* rig) {
  igCamera* camera = makeCamera(kTitleCameraName, 50.0f, rig);
  camera->_nearPlane = 0.2f;
  camera->_farPlane = 100.0f;
  // The path names the nodes from the root down to the camera, so the moving transform above the
  // camera is part of it.
  addCameraPath(scene, {root, rig, camera});
}

// The place on the camera's circle after `step` of `steps` equal parts, starting in front on +z.
// With 8 steps, step 0 is (0, 2, 6) and step 2, a quarter turn, is about (6, 2, 0).
igVec3f orbit(int step, int steps) {
  const float angle = 2.0f * kPi * static_cast<float>(step) / static_cast<float>(steps);
  return igVec3f(kTitleCameraRadius * std::sin(angle), kTitleCameraHeight, kTitleCameraRadius * std::cos(angle));
}

}  // namespace

// The variant indexes the colour table directly, here and in the two writers below, so it must be
// 0 to 3.
std::string writeTitleModelABytes(int variant) {
  igGroup* root = nullptr;
  igSceneInfo* scene = makeSceneRoot("titleRing", kTitleLoopEnd, root);
  const igVec3f middle(0, 1.2f, 0);
  // The turn needs the quarter keys: 0 and 360 degrees give the same orientation, so two end keys
  // alone would show no motion.
  igTransform* ring = makeKeyedTransform("ring",
                                         {{0, placedMatrix(middle, 0.0f)},
                                          {kTitleLoopEnd / 4, placedMatrix(middle, 90.0f)},
                                          {kTitleLoopEnd / 2, placedMatrix(middle, 180.0f)},
                                          {3 * kTitleLoopEnd / 4, placedMatrix(middle, 270.0f)},
                                          {kTitleLoopEnd, placedMatrix(middle, 360.0f)}},
                                         kTitleLoopEnd, true, root);
  for (int i = 0; i < kTitleRingBoxes; ++i) {
    // Boxes sit 45 degrees apart on a circle of radius 2.2 about the transform's own origin: box 0
    // at z = 2.2, box 2 at x = 2.2. The height comes from the transform, which holds the ring at y
    // = 1.2.
    const float angle = 2.0f * kPi * static_cast<float>(i) / kTitleRingBoxes;
    const float x = 2.2f * std::sin(angle), z = 2.2f * std::cos(angle);
    makeGeometry(
        "ringBox",
        makeBoxAttr(igVec3f(x - 0.2f, -0.2f, z - 0.2f), igVec3f(x + 0.2f, 0.2f, z + 0.2f), kVariantColours[variant][0]),
        ring);
  }
  return writeInfoListBytes({scene});
}

std::string writeTitleModelBBytes(int variant) {
  igGroup* root = nullptr;
  igSceneInfo* scene = makeSceneRoot("titleFloat", kTitleLoopEnd, root);
  // The first and last keys are equal, so the loop closes without a jump; the bar is highest, and
  // turned by 45 degrees, at the half.
  igTransform* bar = makeKeyedTransform("float",
                                        {{0, placedMatrix(igVec3f(0, 0.3f, -1.5f))},
                                         {kTitleLoopEnd / 2, placedMatrix(igVec3f(0, 1.6f, -1.5f), 45.0f)},
                                         {kTitleLoopEnd, placedMatrix(igVec3f(0, 0.3f, -1.5f))}},
                                        kTitleLoopEnd, true, root);
  makeGeometry("floatBar",
               makeBoxAttr(igVec3f(-1.5f, 0, -0.1f), igVec3f(1.5f, 0.2f, 0.1f), kVariantColours[variant][1]), bar);
  return writeInfoListBytes({scene});
}

std::string writeTitleStageBytes(int variant) {
  igGroup* root = nullptr;
  igSceneInfo* scene = makeSceneRoot("titleStage", kTitleLoopEnd, root);
  makeGeometry("floor", makeBoxAttr(igVec3f(-8, -0.1f, -8), igVec3f(8, 0, 8), kVariantColours[variant][2]), root);
  makeGeometry("wall", makeBoxAttr(igVec3f(-8, 0, -8.1f), igVec3f(8, 6, -8), kVariantColours[variant][3]), root);
  constexpr int kSteps = 8;
  // Eight places on the circle and the first again as the ninth key. Using orbit(0) for the end
  // gives exactly the starting matrix, free of the rounding a full 2 pi would bring. The loop's
  // length divides evenly by 8, so the keys are equally spaced.
  igTransform* rig = makeKeyedTransform(
      "camera_01",
      {cameraKey(0, orbit(0, kSteps)), cameraKey(kTitleLoopEnd / 8, orbit(1, kSteps)),
       cameraKey(2 * kTitleLoopEnd / 8, orbit(2, kSteps)), cameraKey(3 * kTitleLoopEnd / 8, orbit(3, kSteps)),
       cameraKey(4 * kTitleLoopEnd / 8, orbit(4, kSteps)), cameraKey(5 * kTitleLoopEnd / 8, orbit(5, kSteps)),
       cameraKey(6 * kTitleLoopEnd / 8, orbit(6, kSteps)), cameraKey(7 * kTitleLoopEnd / 8, orbit(7, kSteps)),
       cameraKey(kTitleLoopEnd, orbit(0, kSteps))},
      kTitleLoopEnd, true, root);
  addCamera(scene, root, rig);
  return writeInfoListBytes({scene});
}

std::string writeDemoModelBytes() {
  igGroup* root = nullptr;
  igSceneInfo* scene = makeSceneRoot("demo", kDemoEnd, root);
  makeGeometry("floor", makeBoxAttr(igVec3f(-6, -0.1f, -6), igVec3f(6, 0, 6), rgba(70, 80, 110)), root);
  // The demo's transforms pass false where the looping scenes pass true, and their end keys differ
  // from their start keys: the box finishes 1.5 higher and half a turn round.
  igTransform* rise = makeKeyedTransform(
      "demoRise", {{0, placedMatrix(igVec3f(0, 0, 0))}, {kDemoEnd, placedMatrix(igVec3f(0, 1.5f, 0), 180.0f)}},
      kDemoEnd, false, root);
  makeGeometry("demoBox", makeBoxAttr(igVec3f(-0.5f, 0, -0.5f), igVec3f(0.5f, 1, 0.5f), rgba(250, 180, 90)), rise);
  const igVec3f from(kDemoEyes[0][0], kDemoEyes[0][1], kDemoEyes[0][2]);
  const igVec3f to(kDemoEyes[1][0], kDemoEyes[1][1], kDemoEyes[1][2]);
  igTransform* rig =
      makeKeyedTransform("camera_01", {cameraKey(0, from), cameraKey(kDemoEnd, to)}, kDemoEnd, false, root);
  addCamera(scene, root, rig);
  return writeInfoListBytes({scene});
}

bool writeTitleSceneFiles(std::vector<DiscSceneFile>& files, std::string& message) {
  // The classes must be registered before the first scene object is made.
  Attrs::igRegisterAttrsClasses();
  igRegisterSgClasses();
  Utils::igRegisterUtilsClasses();
  // Variant v's three files in order, then the demo.
  constexpr const char* kNames[] = {"title0047.igb", "title0048.igb", "title0049.igb", "title0050.igb",
                                    "title0051.igb", "title0052.igb", "title0053.igb", "title0054.igb",
                                    "title0055.igb", "title0056.igb", "title0057.igb", "title0058.igb"};
  // Names and ids advance together from file 47, so a new variant needs three more names here.
  static_assert(std::size(kNames) == 3 * kTitleVariants);
  // The pass after the last background is the demo. For example i = 7 gives variant 2 and
  // remainder 1, so model B as file 54; i = 12 gives the demo, whose test comes first so that
  // neither variant 4 nor a thirteenth name is read.
  for (int i = 0; i <= 3 * kTitleVariants; ++i) {
    const int v = i / 3;
    const bool demo = i == 3 * kTitleVariants;
    std::string bytes = demo         ? writeDemoModelBytes()
                        : i % 3 == 0 ? writeTitleModelABytes(v)
                        : i % 3 == 1 ? writeTitleModelBBytes(v)
                                     : writeTitleStageBytes(v);
    const char* name = demo ? "demo0119.igb" : kNames[i];
    // On failure the list keeps the files already added.
    if (bytes.empty()) {
      message = std::string("the IGB writer failed for ") + name;
      return false;
    }
    files.push_back({demo ? kDemoModelFile : kTitleFirstFile + i, name, std::move(bytes)});
  }
  return true;
}

}  // namespace Gap::Sg::discgen

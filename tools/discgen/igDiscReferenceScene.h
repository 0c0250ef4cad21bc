// The reference scene: one small graph holding every kind of node the
// drawing pass treats differently, for the scene-graph tests, the golden
// frames and the fuzz seeds.
//
// Laid out around the origin, y up, to be seen from (0, 2, 12) looking at
// the origin. Under the root "referenceScene":
//   "lights" (light set: one directional light) and "lightStates" (light-state
//   set enabling it), whose children are the lit scene:
//     "textured" (checker texture, lighting on): "floor" (a flat box),
//       "crate" under "crateTransform", "wall" (an opaque quad at z = -3);
//     "switch": "switchOn" (shown), "switchOff" (hidden);
//     "timeSwitch": "timeRed", "timeGreen", "timeBlue", ending at 1, 2, 3 s
//       of a clock started at pass time 0 (so pass time 1.5 s shows green);
//     "lod" (centre (3.5, -0.5, -0.5)): "lodNear", "lodMiddle", "lodFar",
//       for eye distances below 10, below 30 and below 1000;
//     "billboardLeft", "billboardRight": billboards about the up axis at
//       (-5, 0, -2) and (5, 0, -2), each over a 1 x 2 quad turned to the eye;
//     "staticGraph": a textured quad (stream geometry) compiled low-level
//       behind its own model-view matrix, moved by "movingPart" (a transform that
//       moveReferenceScene slides along x) over the recorder
//       "movingPartRecorder" in its transform graph "staticTransforms";
//     "blended" (alpha blending): "glassBlue", "glassRed", half-transparent
//       quads at z = 0 and z = -1, over the wall, the nearer first (only a
//       far-to-near sort blends their overlap);
//     "outsideView": a box 500 units to the side, outside any view of the
//       scene.
// Every geometry node has the box around its vertices as its bound, and
// "outsideView" the box around its child in its parent's space, so that the
// culling pass tests them.
#pragma once

namespace Gap::Sg {
class igSceneInfo;
}

namespace Gap::Sg::discgen {

// The name of the reference scene's info and of its root.
inline constexpr const char* kReferenceSceneName = "referenceScene";

// A new scene info named kReferenceSceneName holding the scene (the caller
// releases it). Needs the scene-graph library registered.
igSceneInfo* buildReferenceScene();

// The transform that moves the static graph's moving part.
inline constexpr const char* kMovingPartName = "movingPart";

// Places the moving part for an animation frame: x = -2 + 0.4 x frame (the
// identity's translation otherwise), so frames 0 to 10 slide it from -2 to
// 2. Works on a built or a read scene; false when the scene has no moving
// part.
bool moveReferenceScene(igSceneInfo* info, int frame);

}  // namespace Gap::Sg::discgen

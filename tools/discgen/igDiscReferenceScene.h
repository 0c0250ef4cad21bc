// The reference scene: one small graph holding every kind of node the
// drawing pass treats differently, for the scene-graph tests, the golden
// frames and the fuzz seeds.
//
// Laid out around the origin, y up, to be seen from (0, 2, 12) looking at
// the origin. Under the root "referenceScene":
//   "lights" (light set: one directional light) and "lightStates" (light-state
//   set enabling it), whose children are the lit scene:
//     "textured" (checker texture): "floor" (a flat box), "crate" under
//       "crateTransform", "wall" (an opaque quad at z = -3);
//     "switch": "switchOn" (shown), "switchOff" (hidden);
//     "timeSwitch": "timeRed", "timeGreen", "timeBlue", ending at 1, 2, 3 s;
//     "lod" (centre at the origin): "lodNear", "lodMiddle", "lodFar", for eye
//       distances below 10, below 30 and below 1000;
//     "billboardLeft", "billboardRight": billboards about the up axis, each
//       over a quad;
//     "staticGraph": a striped quad compiled low-level behind its own
//       model-view matrix, moved by "movingPart" (a transform that
//       moveReferenceScene slides along x) over the recorder
//       "movingPartRecorder" in its transform graph "staticTransforms";
//     "blended" (alpha blending): "glassRed", "glassBlue", half-transparent
//       quads at z = -1 and z = 0, over the wall;
//     "outsideView": a box 500 units to the side, outside any view of the
//       scene.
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

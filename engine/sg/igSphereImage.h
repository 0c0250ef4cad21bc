// The sphere map that the graphics engine addresses with generated texture
// coordinates, made from a cube texture's six face images.
#pragma once

namespace Gap::Attrs {
class igTextureCubeAttr;
}  // namespace Gap::Attrs

namespace Gap::Sg {

// Builds the image "SphereImage" (face 0's size and format) and makes it the
// texture's main image with `_source` 0. Each pixel inside the unit disc
// takes the face texel its reflection vector meets; pixels whose vector
// ties between faces take the average of their usable neighbours. A
// palette-indexed set is converted to RGBA_8888_32 first. Answers false and
// leaves the texture alone when a face is missing or cannot be converted,
// when a face's pixel size differs from face 0's, or when a face holds fewer
// bytes than its size asks.
bool igBuildSphereImage(Attrs::igTextureCubeAttr* texture);

// The texel (column, row) of a w x h face k that the reflection vector r,
// scaled so that its major component is -1, meets. A coordinate of exactly
// 1 lands on the last row or column, not one past it.
void igSphereFaceTexel(int k, float rx, float ry, float rz, int w, int h, int& column, int& row);

}  // namespace Gap::Sg

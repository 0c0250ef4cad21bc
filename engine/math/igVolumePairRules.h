// The pair rules that other pair rules build on (the math library's own
// sources only). Results as the dispatch's: intersect 0 or 1, contains 0, 1
// or 2.
#pragma once

#include "engine/math/igAABox.h"
#include "engine/math/igBox.h"
#include "engine/math/igPlane.h"
#include "engine/math/igSphere.h"

namespace Gap::Math::internal {

// 0 when the box is empty; else 1 when the box's corner farthest against
// the plane's normal is inside the plane.
int intersectBoxPlane(const igAABox& box, const igPlane& plane);
// The squared distance from the sphere's centre to the box within r²; 0
// for an empty box or sphere.
int intersectBoxSphere(const igAABox& box, const igSphere& sphere);
// The corners of the box against the six planes of `planes`.
int containsBoxAABox(const igBox& planes, const igAABox& box);
// By the signed distance of the sphere's centre from the plane.
int containsPlaneSphere(const igPlane& plane, const igSphere& sphere);
// 1 when the intersect dispatch (plane, sphere) answers non-zero.
int containsSpherePlane(igSphere* sphere, igPlane* plane);
// The plane moved out to the box's corners, through the extend-by-point
// dispatch; nothing for an empty box.
void extendPlaneByAABox(igPlane* plane, const igAABox& box);
// The plane moved out to the sphere's farthest point along its normal.
void extendPlaneBySphere(igPlane& plane, const igSphere& sphere);
// Eight points against the planes of a box: 2 when every point is inside
// every plane, 1 when every plane has a point inside it, else 0.
int pointTest(const igBox& box, const igVec3f points[8]);

}  // namespace Gap::Math::internal

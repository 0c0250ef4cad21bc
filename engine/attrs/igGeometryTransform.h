// Transforming runs of vertex components in place, for the geometry
// attributes' applyTransform.
#pragma once

namespace Gap::Math {
struct igMatrix44f;
}

namespace Gap::Attrs {

// The matrix normals are transformed by: the transposed inverse of
// `matrix`, identity when it has none.
void igNormalMatrix(Math::igMatrix44f& normal, const Math::igMatrix44f& matrix);

// `count` 3-float points `stride` bytes apart, transformed as points.
void igTransformPoints(const Math::igMatrix44f& matrix, void* data, unsigned int stride, unsigned int count);

// `count` 3-float directions through the upper 3 x 3 of `normal`, each
// renormalised when longer than 5e-7.
void igTransformDirections(const Math::igMatrix44f& normal, void* data, unsigned int stride, unsigned int count);

}  // namespace Gap::Attrs

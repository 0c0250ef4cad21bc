// Two small curves the edit screens and the edit's stage drive share: the
// speed factor along a camera move and the direction of a 2D vector.
#pragma once

// The speed factor of a camera move at progress t (0..1) for ease point p
// and ease strength s: 2 - s at the start, s at p, 2 - s again at the end
// (for p = 0 it runs from s to 2 - s); strength 1 is constant speed. p is
// taken within 0..0.99 and s within 0..2, so the factor never goes below 0
// and the last stretch never divides by zero.
float SpeedCurve(float p, float s, float t);

// The direction of (a, b) in degrees, 0..360: 90 along +a, 180 along -b,
// 270 along -a. On the b axis (a = 0): 0 for b >= 0, 180 below. A vector
// with a non-finite component answers 0.
float VectorToDegrees(float a, float b);

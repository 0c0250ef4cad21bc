// The single-volume rules (ray, point, transform, empty and centre
// operations) and the pair rules (intersect, contains, extend by), each
// family in one table of cases run through the dispatch.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/math/igVolume.h"
#include "engine/math/igVolumeFunctionLists.h"
#include "tests/engine/math/igVolumeTestSupport.h"

namespace Gap::Math::testing {

namespace {

using Core::igSmartPointer;

// One row of a rule table. Results of different kinds, such as answer codes, vectors and whole
// volumes, are all turned into text so that they fit one table and a failure prints both sides in
// readable form.
struct Case {
  const char* name;
  // A function rather than a finished result, because the table is built before runCases is
  // entered. Volumes made while building it would exist before startVolumes had registered their
  // classes.
  std::function<std::string()> run;
  std::string expected;
};

// Starts the classes once for the whole table, then runs the rows in order. Rows build their own
// volumes, so an extend or transform in one cannot affect the next. A mismatch is recorded with
// the row's name and the remaining rows still run.
void runCases(const std::vector<Case>& cases) {
  startVolumes();
  for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.name;
}

// Answer codes print as plain digits and can be joined: the transformed empty box gives one digit
// for being empty and one for its untouched minimum, hence "11".
std::string text(int value) { return std::to_string(value); }

// %g prints six significant digits, so the square root of 3 appears as 1.73205 and smaller
// rounding differences do not matter. It also keeps the sign of a zero, which is why one extend
// row expects "-0".
std::string text(const igVec3f& v) {
  // Room to spare: a float takes at most 12 characters in this form, as in -3.40282e+38, so three
  // with spaces and brackets need 40.
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%g %g %g)", v.x, v.y, v.z);
  return buffer;
}

// A volume's fields as text; an igBox by its six offsets.
std::string describe(igVolume* volume) {
  // Compares the exact class, not the ancestry. What is neither box, sphere nor plane by this test
  // is cast to igBox below, so pass only the four indexed classes.
  Core::igMetaObject* meta = volume->getMeta();
  char buffer[160];
  if (meta == igAABox::getClassMeta()) {
    auto* box = static_cast<igAABox*>(volume);
    // Minimum, then maximum: the unit box reads "(0 0 0)-(1 1 1)".
    return text(box->_min) + "-" + text(box->_max);
  }
  if (meta == igSphere::getClassMeta()) {
    auto* sphere = static_cast<igSphere*>(volume);
    std::snprintf(buffer, sizeof buffer, " r %g", sphere->_radius);
    return text(sphere->_center) + buffer;
  }
  if (meta == igPlane::getClassMeta()) {
    auto* plane = static_cast<igPlane*>(volume);
    // The octant is printed as a number so that rows also catch a stale cached value. Turning the
    // normal (-1, 0, 0) to (0, -1, 0) has to end in 2, the region where y alone is negative.
    std::snprintf(buffer, sizeof buffer, " d %g o %d", plane->_offset, static_cast<int>(plane->_octant));
    return text(plane->_norm) + buffer;
  }
  auto* box = static_cast<igBox*>(volume);
  std::string offsets = "d";
  // The planes come in the order +X, -X, +Y, -Y, +Z, -Z, and a negative face stores the minimum
  // with its sign changed. The unit box moved by (1, 2, 3) spans 1 to 2, 2 to 3 and 3 to 4, so it
  // reads "d 2 -1 3 -2 4 -3". The six pointers must not be null here.
  for (igPlane* plane : box->_planes) {
    std::snprintf(buffer, sizeof buffer, " %g", plane->_offset);
    offsets += buffer;
  }
  return offsets;
}

template <class T>
std::string describe(const igSmartPointer<T>& volume) {
  // The cast picks the plain overload above; passing the smart pointer on would match this
  // template again and recurse without end.
  return describe(static_cast<igVolume*>(volume.get()));
}

// The cells that have no getter.
template <class F, class Table>
F cellOf(Table* table, igVolume* volume) {
  // Treats the table's data as an array of F and picks the cell of the volume's class. F has to be
  // the function type of that very table, as the cast checks nothing, and the class must have a
  // type index: -1 would read in front of the array.
  return static_cast<F*>(table->getData())[igVolume::typeIndexOf(volume->getMeta())];
}
// F appears only in the return type and cannot be deduced, so each caller names it. The answer is
// 1 for empty: an inside-out aabox or a sphere of radius -1, but not a flat box or radius 0.
int isEmpty(igVolume* volume) { return cellOf<igIsEmptyFunction>(igVolume::_isEmptyFunctions, volume)(volume); }
int containsRay(igVolume* volume, igRay* ray) {
  return cellOf<igContainsRayFunction>(igVolume::_containsRayFunctions, volume)(volume, ray);
}
// Covers both ends of the ray. From y = 1 upwards for 2 units, the plane y <= 0 moves to offset 3;
// an empty sphere given a ray from the origin to (2, 0, 0) ends at centre (1, 0, 0) with radius 1.
void extendByRay(igVolume* volume, igRay* ray) {
  cellOf<igExtendByRayFunction>(igVolume::_extendByRayFunctions, volume)(volume, ray);
}

template <class V>
std::string hits(const igSmartPointer<V>& volume, const igSmartPointer<igRay>& ray) {
  // 1 for a hit, 0 for none. The ray stops at its length: from x = -1 the unit box is reached with
  // length 1 but not 0.5. A start inside counts as a hit even with length 0.
  return text(igVolume::intersectRay(volume, ray));
}
template <class V>
std::string holdsRay(const igSmartPointer<V>& volume, const igSmartPointer<igRay>& ray) {
  // 2 when both ends are inside, 1 when just part of the ray is, 0 when none is. In the unit box,
  // x from 0.2 to 0.7 gives 2; from -1 to 2 gives 1 although both ends are outside.
  return text(containsRay(volume, ray));
}
template <class V>
std::string holds(const igSmartPointer<V>& volume, const igVec3f& point) {
  // A point is in or out, so the rows expect 2 or 0 and never 1. The surface belongs to the
  // volume: (1, 1, 1) is in the unit box, while y = 1.0000001 is not.
  return text(igVolume::containsPoint(volume, point));
}

// The same inside-out corners as a new igAABox. Extending it by (1, 2, 3) gives that point as both
// corners, with no special case for the first point.
igSmartPointer<igAABox> emptyAABox() { return makeAABox({FLT_MAX, FLT_MAX, FLT_MAX}, {-FLT_MAX, -FLT_MAX, -FLT_MAX}); }
igSmartPointer<igAABox> unitAABox() { return makeAABox({0, 0, 0}, {1, 1, 1}); }
// Covers the same space as unitAABox, but as six planes, so the two classes can be held to the
// same rays and points.
igSmartPointer<igBox> unitBox() { return makeBox({0, 0, 0}, {1, 1, 1}); }
igSmartPointer<igBox> emptyBox() {
  igSmartPointer<igBox> box = unitBox();
  // An igBox has no mark for being empty. Its normals stay and the offsets drop to -FLT_MAX, so
  // its planes reject the points and rays tried on it, while isEmpty still answers 0. Extending it
  // raises each offset to the new content: the point (1, 2, 3) gives "d 1 -1 2 -2 3 -3".
  igVolume::makeEmpty(box);
  return box;
}

// Fills the matrix in memory order, four values to a row. Points are multiplied as rows from the
// left, so the translation stands in the last row, elements 12 to 14, and each of the first three
// rows is where one axis goes.
igMatrix44f matrix(std::initializer_list<float> rowsOfFour) {
  igMatrix44f m;
  int i = 0;
  // Give exactly sixteen values: nothing counts them here, and with fewer the rest of the matrix
  // would not be set.
  for (float v : rowsOfFour) m.m[i++] = v;
  return m;
}
// Rotation by a quarter turn about z: x to y, y to -x.
const igMatrix44f kQuarterTurn = matrix({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

// Rays against an igBox are clipped by one plane after another. The ray past a corner goes from
// (-0.5, 0.9) to (0.5, 1.9): it leaves y <= 1 at x = -0.4, before it enters at x = 0, so nothing
// remains. Starting at y = 0.4 it enters at y = 0.9 and part of it survives. A sphere grows just
// enough: radius 1 at the origin and the point x = 3 span -1 to 3, hence centre 1 and radius 2.
// Scaling a sphere by 1, 3 and 2 uses the largest factor, and an empty aabox or sphere stays as it
// was.
TEST(igVolumeRulesTest, SingleVolumeRules) {
  // clang-format off
  runCases({
      // Ray intersect, axis-aligned box.
      {"aabox ray from inside, any length", [] { return hits(unitAABox(), makeRay({.5f, .5f, .5f}, {1, 0, 0}, 0)); }, "1"},
      {"aabox ray short of the box", [] { return hits(unitAABox(), makeRay({-1, .5f, .5f}, {1, 0, 0}, .5f)); }, "0"},
      {"aabox ray reaching the box", [] { return hits(unitAABox(), makeRay({-1, .5f, .5f}, {1, 0, 0}, 1)); }, "1"},
      {"aabox ray pointing away", [] { return hits(unitAABox(), makeRay({-1, .5f, .5f}, {-1, 0, 0}, 10)); }, "0"},
      {"aabox ray parallel outside", [] { return hits(unitAABox(), makeRay({-1, 2, .5f}, {1, 0, 0}, 10)); }, "0"},
      {"empty aabox ray", [] { return hits(emptyAABox(), makeRay({-1, .5f, .5f}, {1, 0, 0}, 10)); }, "0"},
      // Ray intersect, plane y <= 0.
      {"plane ray ending above", [] { return hits(makePlane({0, 1, 0}, 0), makeRay({0, 1, 0}, {0, -1, 0}, .5f)); }, "0"},
      {"plane ray ending on it", [] { return hits(makePlane({0, 1, 0}, 0), makeRay({0, 1, 0}, {0, -1, 0}, 1)); }, "1"},
      {"plane ray starting inside", [] { return hits(makePlane({0, 1, 0}, 0), makeRay({0, -1, 0}, {0, 1, 0}, 5)); }, "1"},
      // Ray intersect, sphere.
      {"sphere ray short", [] { return hits(makeSphere({0, 0, 0}, 1), makeRay({-3, 0, 0}, {1, 0, 0}, 1)); }, "0"},
      {"sphere ray reaching", [] { return hits(makeSphere({0, 0, 0}, 1), makeRay({-3, 0, 0}, {1, 0, 0}, 2)); }, "1"},
      {"sphere ray missing", [] { return hits(makeSphere({0, 0, 0}, 1), makeRay({-3, 2, 0}, {1, 0, 0}, 9)); }, "0"},
      {"empty sphere ray", [] { return hits(makeSphere({0, 0, 0}, -1), makeRay({-3, 0, 0}, {1, 0, 0}, 9)); }, "0"},
      // Ray intersect and contains ray, igBox: the segment clipped by the planes.
      {"box ray inside", [] { return hits(unitBox(), makeRay({.2f, .5f, .5f}, {1, 0, 0}, .5f)); }, "1"},
      {"box contains ray inside", [] { return holdsRay(unitBox(), makeRay({.2f, .5f, .5f}, {1, 0, 0}, .5f)); }, "2"},
      {"box contains ray crossing", [] { return holdsRay(unitBox(), makeRay({-1, .5f, .5f}, {1, 0, 0}, 3)); }, "1"},
      {"box ray crossing", [] { return hits(unitBox(), makeRay({-1, .5f, .5f}, {1, 0, 0}, 3)); }, "1"},
      {"box contains ray one end in", [] { return holdsRay(unitBox(), makeRay({-1, .5f, .5f}, {1, 0, 0}, 1.5f)); }, "1"},
      {"box contains ray short", [] { return holdsRay(unitBox(), makeRay({-1, .5f, .5f}, {1, 0, 0}, .5f)); }, "0"},
      {"box ray short", [] { return hits(unitBox(), makeRay({-1, .5f, .5f}, {1, 0, 0}, .5f)); }, "0"},
      // Each plane is crossed, but the segment leaves y <= 1 before it enters x >= 0.
      {"box contains ray past a corner", [] { return holdsRay(unitBox(), makeRay({-.5f, .9f, .5f}, {.70710677f, .70710677f, 0}, 1.4142135f)); }, "0"},
      {"box contains ray cutting a corner", [] { return holdsRay(unitBox(), makeRay({-.5f, .4f, .5f}, {.70710677f, .70710677f, 0}, 1.4142135f)); }, "1"},
      {"made-empty box contains ray", [] { return holdsRay(emptyBox(), makeRay({-1, .5f, .5f}, {1, 0, 0}, 3)); }, "0"},
      // Contains ray, the others.
      {"aabox contains ray inside", [] { return holdsRay(unitAABox(), makeRay({.2f, .5f, .5f}, {1, 0, 0}, .5f)); }, "2"},
      {"aabox contains ray one end in", [] { return holdsRay(unitAABox(), makeRay({.5f, .5f, .5f}, {1, 0, 0}, 2)); }, "1"},
      {"aabox contains ray crossing", [] { return holdsRay(unitAABox(), makeRay({-1, .5f, .5f}, {1, 0, 0}, 3)); }, "1"},
      {"aabox contains ray missing", [] { return holdsRay(unitAABox(), makeRay({-1, 2, .5f}, {1, 0, 0}, 3)); }, "0"},
      {"empty aabox contains ray", [] { return holdsRay(emptyAABox(), makeRay({0, 0, 0}, {1, 0, 0}, 3)); }, "0"},
      {"plane contains ray both in", [] { return holdsRay(makePlane({0, 1, 0}, 0), makeRay({0, -1, 0}, {1, 0, 0}, 3)); }, "2"},
      {"plane contains ray one in", [] { return holdsRay(makePlane({0, 1, 0}, 0), makeRay({0, -1, 0}, {0, 1, 0}, 3)); }, "1"},
      {"plane contains ray none in", [] { return holdsRay(makePlane({0, 1, 0}, 0), makeRay({0, 1, 0}, {1, 0, 0}, 3)); }, "0"},
      {"sphere contains ray inside", [] { return holdsRay(makeSphere({0, 0, 0}, 1), makeRay({0, 0, 0}, {1, 0, 0}, .5f)); }, "2"},
      {"sphere contains ray crossing", [] { return holdsRay(makeSphere({0, 0, 0}, 1), makeRay({-3, 0, 0}, {1, 0, 0}, 6)); }, "1"},
      {"empty sphere contains ray", [] { return holdsRay(makeSphere({0, 0, 0}, -1), makeRay({0, 0, 0}, {1, 0, 0}, 1)); }, "0"},
      // Contains point.
      {"aabox point on the max corner", [] { return holds(unitAABox(), {1, 1, 1}); }, "2"},
      {"aabox point just outside", [] { return holds(unitAABox(), {1, 1.0000001f, 1}); }, "0"},
      {"plane point on it", [] { return holds(makePlane({0, 1, 0}, 2), {5, 2, 5}); }, "2"},
      {"plane point above", [] { return holds(makePlane({0, 1, 0}, 2), {0, 3, 0}); }, "0"},
      {"sphere point on the surface", [] { return holds(makeSphere({1, 0, 0}, 2), {3, 0, 0}); }, "2"},
      {"empty sphere point at its centre", [] { return holds(makeSphere({0, 0, 0}, -1), {0, 0, 0}); }, "0"},
      {"box point inside", [] { return holds(unitBox(), {.5f, 1, 0}); }, "2"},
      {"box point outside", [] { return holds(unitBox(), {.5f, 1.5f, 0}); }, "0"},
      {"made-empty box point", [] { return holds(emptyBox(), {0, 0, 0}); }, "0"},
      // Extend by point and by ray.
      {"empty aabox by a point", [] { auto b = emptyAABox(); igVolume::extendByPoint(b, {1, 2, 3}); return describe(b); }, "(1 2 3)-(1 2 3)"},
      {"aabox by a point", [] { auto b = unitAABox(); igVolume::extendByPoint(b, {-1, .5f, 3}); return describe(b); }, "(-1 0 0)-(1 1 3)"},
      {"plane by a point outside", [] { auto p = makePlane({0, 1, 0}, 0); igVolume::extendByPoint(p, {0, 5, 0}); return describe(p); }, "(0 1 0) d 5 o 0"},
      {"plane by a point inside", [] { auto p = makePlane({0, 1, 0}, 0); igVolume::extendByPoint(p, {0, -5, 0}); return describe(p); }, "(0 1 0) d 0 o 0"},
      {"empty sphere by a point", [] { auto s = makeSphere({0, 0, 0}, -1); igVolume::extendByPoint(s, {1, 2, 3}); return describe(s); }, "(1 2 3) r 0"},
      {"sphere by a point outside", [] { auto s = makeSphere({0, 0, 0}, 1); igVolume::extendByPoint(s, {3, 0, 0}); return describe(s); }, "(1 0 0) r 2"},
      {"sphere by a point inside", [] { auto s = makeSphere({0, 0, 0}, 1); igVolume::extendByPoint(s, {.5f, 0, 0}); return describe(s); }, "(0 0 0) r 1"},
      {"made-empty box by a point", [] { auto b = emptyBox(); igVolume::extendByPoint(b, {1, 2, 3}); return describe(b); }, "d 1 -1 2 -2 3 -3"},
      {"empty aabox by a ray", [] { auto b = emptyAABox(); extendByRay(b, makeRay({0, 0, 0}, {1, 0, 0}, 2)); return describe(b); }, "(0 0 0)-(2 0 0)"},
      {"empty sphere by a ray", [] { auto s = makeSphere({0, 0, 0}, -1); extendByRay(s, makeRay({0, 0, 0}, {1, 0, 0}, 2)); return describe(s); }, "(1 0 0) r 1"},
      {"plane by a ray", [] { auto p = makePlane({0, 1, 0}, 0); extendByRay(p, makeRay({0, 1, 0}, {0, 1, 0}, 2)); return describe(p); }, "(0 1 0) d 3 o 0"},
      {"made-empty box by a ray", [] { auto b = emptyBox(); extendByRay(b, makeRay({0, 0, 0}, {1, 0, 0}, 2)); return describe(b); }, "d 2 0 0 0 0 0"},
      // Transform.
      {"aabox scaled and moved", [] { auto b = unitAABox(); igVolume::transform(b, matrix({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 0, 0, 1})); return describe(b); }, "(1 0 0)-(3 2 2)"},
      {"aabox turned", [] { auto b = unitAABox(); igVolume::transform(b, kQuarterTurn); return describe(b); }, "(-1 0 0)-(0 1 1)"},
      {"empty aabox transformed", [] { auto b = emptyAABox(); igVolume::transform(b, kQuarterTurn); return text(isEmpty(b)) + text(b->_min.x == FLT_MAX); }, "11"},
      {"sphere scaled and moved", [] { auto s = makeSphere({1, 0, 0}, 1); igVolume::transform(s, matrix({1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 2, 0, 0, 1, 0, 1})); return describe(s); }, "(1 1 0) r 3"},
      {"empty sphere transformed", [] { auto s = makeSphere({1, 0, 0}, -1); igVolume::transform(s, kQuarterTurn); return describe(s); }, "(1 0 0) r -1"},
      {"plane moved", [] { auto p = makePlane({0, 1, 0}, 1); igVolume::transform(p, matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 2, 0, 1})); return describe(p); }, "(0 1 0) d 3 o 0"},
      {"plane scaled", [] { auto p = makePlane({0, 1, 0}, 1); igVolume::transform(p, matrix({1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})); return describe(p); }, "(0 1 0) d 2 o 0"},
      {"plane turned", [] { auto p = makePlane({-1, 0, 0}, 1); igVolume::transform(p, kQuarterTurn); return describe(p); }, "(0 -1 0) d 1 o 2"},
      {"box moved", [] { auto b = unitBox(); igVolume::transform(b, matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1})); return describe(b); }, "d 2 -1 3 -2 4 -3"},
      // Make empty, is empty, centre.
      {"aabox made empty", [] { auto b = unitAABox(); igVolume::makeEmpty(b); return text(b->_min.x == FLT_MAX && b->_max.z == -FLT_MAX); }, "1"},
      {"sphere made empty", [] { auto s = makeSphere({1, 2, 3}, 4); igVolume::makeEmpty(s); return describe(s); }, "(1 2 3) r -1"},
      {"plane made empty", [] { auto p = makePlane({0, 1, 0}, 4); igVolume::makeEmpty(p); return describe(p); }, "(0 1 0) d 4 o 0"},
      {"box made empty", [] { auto b = emptyBox(); return text(b->_planes[3]->_norm) + text(b->_planes[3]->_offset == -FLT_MAX); }, "(0 -1 0)1"},
      {"default aabox is empty", [] { return text(isEmpty(emptyAABox())); }, "1"},
      {"flat aabox is not empty", [] { return text(isEmpty(makeAABox({0, 0, 0}, {0, 0, 0}))); }, "0"},
      {"inverted aabox is empty", [] { return text(isEmpty(makeAABox({0, 2, 0}, {1, 1, 1}))); }, "1"},
      {"sphere of radius 0 is not empty", [] { return text(isEmpty(makeSphere({0, 0, 0}, 0))); }, "0"},
      {"sphere of radius -1 is empty", [] { return text(isEmpty(makeSphere({0, 0, 0}, -1))); }, "1"},
      {"plane is never empty", [] { return text(isEmpty(makePlane({0, 1, 0}, -FLT_MAX))); }, "0"},
      {"box is never empty", [] { return text(isEmpty(emptyBox())); }, "0"},
      {"aabox centre", [] { igVec3f c; igVolume::getCenter(makeAABox({0, 2, -2}, {2, 4, 0}), c); return text(c); }, "(1 3 -1)"},
      {"plane centre", [] { igVec3f c; igVolume::getCenter(makePlane({0, 1, 0}, 3), c); return text(c); }, "(0 3 0)"},
      {"sphere centre", [] { igVec3f c; igVolume::getCenter(makeSphere({1, 2, 3}, 1), c); return text(c); }, "(1 2 3)"},
      {"box has no centre", [] { igVec3f c(7, 8, 9); igVolume::getCenter(unitBox(), c); return text(c); }, "(7 8 9)"},
  });
  // clang-format on
}

template <class A, class B>
std::string intersect(const igSmartPointer<A>& a, const igSmartPointer<B>& b) {
  // 1 if the volumes share a point, else 0. Each order of two classes has its own cell, so the
  // rows try pairs such as sphere and plane both ways round.
  return text(igVolume::intersect(a, b));
}
template <class A, class B>
std::string contains(const igSmartPointer<A>& a, const igSmartPointer<B>& b) {
  // The answer has three steps, and the first argument is the one that does the holding. For the
  // unit aabox, the plane y <= 2 answers 2, y <= 0.5 cuts it and answers 1, and y <= -1 misses it
  // and answers 0.
  return text(igVolume::contains(a, b));
}
template <class A, class B>
std::string extended(const igSmartPointer<A>& a, const igSmartPointer<B>& b) {
  // Changes the volume behind `a` in place; the const applies to the smart pointer, not to the
  // object. The text is therefore taken afterwards, from the same pointer.
  igVolume::extendBy(a, b);
  return describe(a);
}

// A plane whose cached octant no longer matches its normal. The octant is overwritten after
// makePlane has worked out the right one, as a later set would replace it. With octant 9, outside
// the eight regions, the contains rule answers 0, although y <= 2 would hold the whole unit box.
igSmartPointer<igPlane> planeWithOctant(int octant) {
  igSmartPointer<igPlane> plane = makePlane({0, 1, 0}, 2);
  plane->_octant = octant;
  return plane;
}

// Touching counts as meeting. Spheres of radius 1 and 2 meet at distance 3 but not at 3.5, and a
// sphere of radius 1 at x = 2 just reaches the unit box's face. Planes are half spaces: y <= -1
// and y >= 1 leave a gap, y <= 1 and y >= -1 overlap, and two at an angle meet whatever their
// offsets. An empty aabox or sphere meets nothing, even when its centre or corners would suggest
// it does.
TEST(igVolumeRulesTest, IntersectRules) {
  // clang-format off
  runCases({
      {"aabox touching aabox", [] { return intersect(unitAABox(), makeAABox({1, 0, 0}, {2, 1, 1})); }, "1"},
      {"aabox apart from aabox", [] { return intersect(unitAABox(), makeAABox({1.5f, 0, 0}, {2, 1, 1})); }, "0"},
      {"default aaboxes", [] { return intersect(emptyAABox(), emptyAABox()); }, "0"},
      {"aabox under plane", [] { return intersect(unitAABox(), makePlane({0, 1, 0}, .5f)); }, "1"},
      {"aabox above plane", [] { return intersect(unitAABox(), makePlane({0, 1, 0}, -.5f)); }, "0"},
      {"plane over aabox", [] { return intersect(makePlane({0, 1, 0}, .5f), unitAABox()); }, "1"},
      {"plane under empty aabox", [] { return intersect(makePlane({0, 1, 0}, 9), emptyAABox()); }, "0"},
      {"aabox sphere touching", [] { return intersect(unitAABox(), makeSphere({2, .5f, .5f}, 1)); }, "1"},
      {"aabox sphere apart", [] { return intersect(unitAABox(), makeSphere({2, .5f, .5f}, .9f)); }, "0"},
      {"sphere aabox touching", [] { return intersect(makeSphere({2, .5f, .5f}, 1), unitAABox()); }, "1"},
      {"empty sphere aabox", [] { return intersect(makeSphere({.5f, .5f, .5f}, -1), unitAABox()); }, "0"},
      {"aabox empty aabox sphere", [] { return intersect(emptyAABox(), makeSphere({0, 0, 0}, 9)); }, "0"},
      {"aabox box overlapping", [] { return intersect(unitAABox(), makeBox({.5f, .5f, .5f}, {2, 2, 2})); }, "1"},
      {"aabox box apart", [] { return intersect(makeAABox({3, 3, 3}, {4, 4, 4}), makeBox({.5f, .5f, .5f}, {2, 2, 2})); }, "0"},
      {"planes facing apart", [] { return intersect(makePlane({0, 1, 0}, -1), makePlane({0, -1, 0}, -1)); }, "0"},
      {"planes facing apart, overlapping", [] { return intersect(makePlane({0, 1, 0}, 1), makePlane({0, -1, 0}, 1)); }, "1"},
      {"planes at an angle", [] { return intersect(makePlane({0, 1, 0}, -9), makePlane({1, 0, 0}, -9)); }, "1"},
      {"plane sphere apart", [] { return intersect(makePlane({0, 1, 0}, 0), makeSphere({0, 2, 0}, 1)); }, "0"},
      {"plane sphere reaching", [] { return intersect(makePlane({0, 1, 0}, 0), makeSphere({0, 2, 0}, 2)); }, "1"},
      {"plane empty sphere", [] { return intersect(makePlane({0, 1, 0}, 0), makeSphere({0, -2, 0}, -1)); }, "0"},
      {"sphere plane apart", [] { return intersect(makeSphere({0, 2, 0}, 1), makePlane({0, 1, 0}, 0)); }, "0"},
      {"sphere plane reaching", [] { return intersect(makeSphere({0, 2, 0}, 2), makePlane({0, 1, 0}, 0)); }, "1"},
      {"spheres touching", [] { return intersect(makeSphere({0, 0, 0}, 1), makeSphere({3, 0, 0}, 2)); }, "1"},
      {"spheres apart", [] { return intersect(makeSphere({0, 0, 0}, 1), makeSphere({3.5f, 0, 0}, 2)); }, "0"},
      {"sphere and empty sphere", [] { return intersect(makeSphere({0, 0, 0}, 9), makeSphere({0, 0, 0}, -1)); }, "0"},
      {"box aabox overlapping", [] { return intersect(unitBox(), makeAABox({.5f, .5f, .5f}, {2, 2, 2})); }, "1"},
      {"box aabox apart", [] { return intersect(unitBox(), makeAABox({3, 3, 3}, {4, 4, 4})); }, "0"},
      {"box plane crossing", [] { return intersect(unitBox(), makePlane({0, 1, 0}, .5f)); }, "1"},
      {"box plane apart", [] { return intersect(unitBox(), makePlane({0, 1, 0}, -1)); }, "0"},
      {"box sphere inside", [] { return intersect(unitBox(), makeSphere({.5f, .5f, .5f}, .1f)); }, "1"},
      {"box empty sphere", [] { return intersect(unitBox(), makeSphere({.5f, .5f, .5f}, -1)); }, "0"},
      {"boxes overlapping", [] { return intersect(unitBox(), makeBox({.5f, .5f, .5f}, {2, 2, 2})); }, "1"},
      {"boxes apart", [] { return intersect(unitBox(), makeBox({3, 3, 3}, {4, 4, 4})); }, "0"},
  });
  // clang-format on
}

// For spheres the distance and the radii decide. Radius 3 at the origin holds radius 1 at distance
// 1, as 1 + 1 <= 3; at distance 3 it overlaps, as 3 + 1 > 3; at distance 5 it is apart, as 5 > 3 +
// 1. For a sphere and an aabox the farthest corner decides: from the centre of the unit box it is
// 0.866 away, within radius 1, but from the origin it is 1.732 away, so the answer drops to 1. An
// empty aabox or sphere gives 0 on either side.
TEST(igVolumeRulesTest, ContainsRules) {
  // clang-format off
  runCases({
      {"aabox holds aabox touching its faces", [] { return contains(unitAABox(), makeAABox({0, .5f, 0}, {1, 1, .5f})); }, "2"},
      {"aabox overlaps aabox", [] { return contains(unitAABox(), makeAABox({.5f, .5f, .5f}, {2, 1, 1})); }, "1"},
      {"aabox and empty aabox", [] { return contains(unitAABox(), emptyAABox()); }, "0"},
      {"aabox apart from aabox", [] { return contains(unitAABox(), makeAABox({2, 2, 2}, {3, 3, 3})); }, "0"},
      {"aabox plane crossing", [] { return contains(unitAABox(), makePlane({0, 1, 0}, .5f)); }, "1"},
      {"empty aabox plane", [] { return contains(emptyAABox(), makePlane({0, 1, 0}, .5f)); }, "0"},
      {"aabox holds sphere", [] { return contains(makeAABox({0, 0, 0}, {4, 4, 4}), makeSphere({2, 2, 2}, 1)); }, "2"},
      {"aabox sphere reaching out", [] { return contains(makeAABox({0, 0, 0}, {4, 4, 4}), makeSphere({2, 2, 2}, 2.5f)); }, "1"},
      {"aabox sphere apart", [] { return contains(makeAABox({0, 0, 0}, {4, 4, 4}), makeSphere({9, 2, 2}, 1)); }, "0"},
      {"aabox holds box", [] { return contains(makeAABox({1, 1, 1}, {2, 2, 2}), makeBox({0, 0, 0}, {4, 4, 4})); }, "2"},
      {"aabox around box", [] { return contains(makeAABox({0, 0, 0}, {4, 4, 4}), makeBox({1, 1, 1}, {2, 2, 2})); }, "1"},
      {"plane holds aabox", [] { return contains(makePlane({0, 1, 0}, 2), unitAABox()); }, "2"},
      {"plane cuts aabox", [] { return contains(makePlane({0, 1, 0}, .5f), unitAABox()); }, "1"},
      {"plane misses aabox", [] { return contains(makePlane({0, 1, 0}, -1), unitAABox()); }, "0"},
      {"plane empty aabox", [] { return contains(makePlane({0, 1, 0}, 2), emptyAABox()); }, "0"},
      {"plane with octant 9", [] { return contains(planeWithOctant(9), unitAABox()); }, "0"},
      {"plane holds parallel plane", [] { return contains(makePlane({0, 1, 0}, 1), makePlane({0, 1, 0}, 2)); }, "2"},
      {"plane parallel plane, larger offset first", [] { return contains(makePlane({0, 1, 0}, 2), makePlane({0, 1, 0}, 1)); }, "0"},
      {"plane opposite plane, its point inside", [] { return contains(makePlane({0, 1, 0}, 1), makePlane({0, -1, 0}, 0)); }, "2"},
      {"plane opposite plane, its point outside", [] { return contains(makePlane({0, 1, 0}, 1), makePlane({0, -1, 0}, -3)); }, "0"},
      {"plane plane at an angle", [] { return contains(makePlane({0, 1, 0}, 1), makePlane({1, 0, 0}, 0)); }, "1"},
      {"plane holds sphere", [] { return contains(makePlane({0, 1, 0}, 0), makeSphere({0, -3, 0}, 1)); }, "2"},
      {"plane cuts sphere", [] { return contains(makePlane({0, 1, 0}, 0), makeSphere({0, .5f, 0}, 1)); }, "1"},
      {"plane misses sphere", [] { return contains(makePlane({0, 1, 0}, 0), makeSphere({0, 3, 0}, 1)); }, "0"},
      {"plane empty sphere", [] { return contains(makePlane({0, 1, 0}, 0), makeSphere({0, -3, 0}, -1)); }, "0"},
      {"sphere holds aabox", [] { return contains(makeSphere({.5f, .5f, .5f}, 1), unitAABox()); }, "2"},
      {"sphere at an aabox corner", [] { return contains(makeSphere({0, 0, 0}, 1), unitAABox()); }, "1"},
      {"sphere far from aabox", [] { return contains(makeSphere({5, 5, 5}, 1), unitAABox()); }, "0"},
      {"empty sphere aabox", [] { return contains(makeSphere({.5f, .5f, .5f}, -1), unitAABox()); }, "0"},
      {"sphere reaches plane", [] { return contains(makeSphere({0, 2, 0}, 2), makePlane({0, 1, 0}, 0)); }, "1"},
      {"sphere misses plane", [] { return contains(makeSphere({0, 2, 0}, 1), makePlane({0, 1, 0}, 0)); }, "0"},
      {"empty sphere plane", [] { return contains(makeSphere({0, -2, 0}, -1), makePlane({0, 1, 0}, 0)); }, "0"},
      {"sphere holds sphere", [] { return contains(makeSphere({0, 0, 0}, 3), makeSphere({1, 0, 0}, 1)); }, "2"},
      {"sphere overlaps sphere", [] { return contains(makeSphere({0, 0, 0}, 3), makeSphere({3, 0, 0}, 1)); }, "1"},
      {"sphere apart from sphere", [] { return contains(makeSphere({0, 0, 0}, 3), makeSphere({5, 0, 0}, 1)); }, "0"},
      {"empty sphere sphere", [] { return contains(makeSphere({0, 0, 0}, -1), makeSphere({0, 0, 0}, 1)); }, "0"},
      {"sphere box", [] { return contains(makeSphere({.5f, .5f, .5f}, .1f), unitBox()); }, "1"},
      {"empty sphere box", [] { return contains(makeSphere({.5f, .5f, .5f}, -1), unitBox()); }, "0"},
      {"box holds aabox", [] { return contains(unitBox(), makeAABox({.2f, .2f, .2f}, {.8f, .8f, .8f})); }, "2"},
      {"box overlaps aabox", [] { return contains(unitBox(), makeAABox({.5f, .5f, .5f}, {2, 2, 2})); }, "1"},
      {"box and empty aabox", [] { return contains(unitBox(), emptyAABox()); }, "0"},
      {"box under plane", [] { return contains(unitBox(), makePlane({0, 1, 0}, 2)); }, "2"},
      {"box cut by plane", [] { return contains(unitBox(), makePlane({0, 1, 0}, .5f)); }, "1"},
      {"box above plane", [] { return contains(unitBox(), makePlane({0, 1, 0}, -1)); }, "0"},
      {"box holds sphere", [] { return contains(unitBox(), makeSphere({.5f, .5f, .5f}, .1f)); }, "2"},
      {"box cut by sphere", [] { return contains(unitBox(), makeSphere({1, .5f, .5f}, .1f)); }, "1"},
      {"box and empty sphere", [] { return contains(unitBox(), makeSphere({.5f, .5f, .5f}, -1)); }, "0"},
      {"box holds box", [] { return contains(unitBox(), makeBox({.2f, .2f, .2f}, {.8f, .8f, .8f})); }, "2"},
      {"box overlaps box", [] { return contains(unitBox(), makeBox({.5f, .5f, .5f}, {2, 2, 2})); }, "1"},
      {"box apart from box", [] { return contains(unitBox(), makeBox({3, 3, 3}, {4, 4, 4})); }, "0"},
  });
  // clang-format on
}

// Two spheres apart span -1 to 5 together, hence centre 2 and radius 3. If one already holds the
// other, the larger is the result, and if the centres are only 0.0001 apart the first keeps its
// centre and takes the larger radius, which avoids dividing by a tiny distance. An empty sphere
// around the aabox 0 to 2 gets centre 1 and radius 1.73205, half the diagonal. Adding an empty
// aabox or sphere changes nothing, and a plane extended by a plane stays as it is.
TEST(igVolumeRulesTest, ExtendByRules) {
  // clang-format off
  runCases({
      {"aabox by aabox", [] { return extended(unitAABox(), makeAABox({-1, .5f, 0}, {.5f, 2, 1})); }, "(-1 0 0)-(1 2 1)"},
      {"empty aabox by aabox", [] { return extended(emptyAABox(), unitAABox()); }, "(0 0 0)-(1 1 1)"},
      {"empty aabox by sphere", [] { return extended(emptyAABox(), makeSphere({1, 1, 1}, 1)); }, "(0 0 0)-(2 2 2)"},
      {"aabox by empty sphere", [] { return extended(unitAABox(), makeSphere({5, 5, 5}, -1)); }, "(0 0 0)-(1 1 1)"},
      {"empty aabox by box", [] { return extended(emptyAABox(), unitBox()); }, "(0 0 0)-(1 1 1)"},
      {"plane by aabox", [] { return extended(makePlane({0, 1, 0}, 0), makeAABox({0, 0, 0}, {2, 2, 2})); }, "(0 1 0) d 2 o 0"},
      {"plane by empty aabox", [] { return extended(makePlane({0, 1, 0}, 0), emptyAABox()); }, "(0 1 0) d 0 o 0"},
      {"plane by plane", [] { return extended(makePlane({0, 1, 0}, 0), makePlane({0, 1, 0}, 5)); }, "(0 1 0) d 0 o 0"},
      {"plane by sphere", [] { return extended(makePlane({0, 1, 0}, 0), makeSphere({0, 1, 0}, 1)); }, "(0 1 0) d 2 o 0"},
      {"plane by empty sphere", [] { return extended(makePlane({0, 1, 0}, 0), makeSphere({0, 1, 0}, -1)); }, "(0 1 0) d 0 o 0"},
      {"empty sphere by aabox", [] { return extended(makeSphere({0, 0, 0}, -1), makeAABox({0, 0, 0}, {2, 2, 2})); }, "(1 1 1) r 1.73205"},
      {"sphere holding aabox", [] { return extended(makeSphere({.5f, .5f, .5f}, 1), unitAABox()); }, "(0.5 0.5 0.5) r 1"},
      {"sphere by empty aabox", [] { return extended(makeSphere({5, 5, 5}, 1), emptyAABox()); }, "(5 5 5) r 1"},
      {"empty sphere by sphere", [] { return extended(makeSphere({0, 0, 0}, -1), makeSphere({1, 2, 3}, 4)); }, "(1 2 3) r 4"},
      {"sphere by empty sphere", [] { return extended(makeSphere({0, 0, 0}, 1), makeSphere({1, 2, 3}, -1)); }, "(0 0 0) r 1"},
      {"sphere by nearly concentric sphere", [] { return extended(makeSphere({0, 0, 0}, 1), makeSphere({.0001f, 0, 0}, 2)); }, "(0 0 0) r 2"},
      {"sphere by sphere apart", [] { return extended(makeSphere({0, 0, 0}, 1), makeSphere({4, 0, 0}, 1)); }, "(2 0 0) r 3"},
      {"sphere by sphere around it", [] { return extended(makeSphere({0, 0, 0}, 1), makeSphere({.5f, 0, 0}, 3)); }, "(0.5 0 0) r 3"},
      {"sphere by sphere inside it", [] { return extended(makeSphere({0, 0, 0}, 3), makeSphere({.5f, 0, 0}, 1)); }, "(0 0 0) r 3"},
      {"made-empty box by aabox", [] { return extended(emptyBox(), unitAABox()); }, "d 1 0 1 0 1 0"},
      {"made-empty box by sphere", [] { return extended(emptyBox(), makeSphere({0, 0, 0}, 1)); }, "d 1 1 1 1 1 1"},
      {"made-empty box by box", [] { return extended(emptyBox(), unitBox()); }, "d 1 0 1 0 1 0"},
      {"box by box", [] { return extended(unitBox(), makeBox({-1, 0, 0}, {.5f, 3, 1})); }, "d 1 1 3 -0 1 -0"},
  });
  // clang-format on
}

}  // namespace

}  // namespace Gap::Math::testing

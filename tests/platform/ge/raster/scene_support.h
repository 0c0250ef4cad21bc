// Transform-mode scenes for the tests: matrices (row vectors, p x M), float vertices and
// simple meshes.
#pragma once

#include <cmath>
#include <vector>

#include "tests/platform/ge/raster/raster_test_support.h"

namespace platform::ge::testing {

struct Mat4 {
  float m[16];  // rows; p' = p x M
  static Mat4 identity() {
    Mat4 r{};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
  }
  Mat4 operator*(const Mat4& b) const {
    Mat4 r{};
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        for (int k = 0; k < 4; ++k) r.m[i * 4 + j] += m[i * 4 + k] * b.m[k * 4 + j];
      }
    }
    return r;
  }
  static Mat4 translate(float x, float y, float z) {
    Mat4 r = identity();
    r.m[12] = x, r.m[13] = y, r.m[14] = z;
    return r;
  }
  static Mat4 scale(float x, float y, float z) {
    Mat4 r = identity();
    r.m[0] = x, r.m[5] = y, r.m[10] = z;
    return r;
  }
  static Mat4 rotateX(float a) {
    Mat4 r = identity();
    r.m[5] = std::cos(a), r.m[6] = std::sin(a), r.m[9] = -std::sin(a), r.m[10] = std::cos(a);
    return r;
  }
  static Mat4 rotateY(float a) {
    Mat4 r = identity();
    r.m[0] = std::cos(a), r.m[2] = -std::sin(a), r.m[8] = std::sin(a), r.m[10] = std::cos(a);
    return r;
  }
  static Mat4 rotateZ(float a) {
    Mat4 r = identity();
    r.m[0] = std::cos(a), r.m[1] = std::sin(a), r.m[4] = -std::sin(a), r.m[5] = std::cos(a);
    return r;
  }
  // Right-handed perspective: the eye looks down -z; depth -1 at the near plane.
  static Mat4 perspective(float fovY, float aspect, float near, float far) {
    Mat4 r{};
    float f = 1.0f / std::tan(fovY / 2);
    r.m[0] = f / aspect;
    r.m[5] = f;
    r.m[10] = (far + near) / (near - far);
    r.m[11] = -1.0f;
    r.m[14] = 2 * far * near / (near - far);
    return r;
  }
};

// Uploads an affine matrix (its first three columns) with select command `select`.
inline void emitMatrix(GeBench& ge, uint32_t select, const Mat4& a) {
  ge.emit(select, 0);
  for (int row = 0; row < 4; ++row) {
    for (int j = 0; j < 3; ++j) ge.emitFloat(select + 1, a.m[row * 4 + j]);
  }
}
inline void emitProjection(GeBench& ge, const Mat4& a) {
  ge.emit(0x3E, 0);
  for (float v : a.m) ge.emitFloat(0x3F, v);
}
// World, view and a 60-degree perspective of the 480 x 272 screen.
inline void setupCamera(GeBench& ge, const Mat4& world, const Mat4& view) {
  emitMatrix(ge, 0x3A, world);
  emitMatrix(ge, 0x3C, view);
  emitProjection(ge, Mat4::perspective(1.0472f, 480.0f / 272.0f, 1.0f, 100.0f));
}

// Float vertex: texture coordinates, 8888 colour, normal, position.
struct FloatVertex {
  float u, v;
  uint32_t color;
  float nx, ny, nz;
  float x, y, z;
};
constexpr uint32_t kFloatType = 3u << 7 | 3u << 5 | 7u << 2 | 3u;

// A sphere of `rings` x `segments` quads as a triangle list, normals outwards.
inline std::vector<FloatVertex> sphere(int rings, int segments, float radius, uint32_t color) {
  std::vector<FloatVertex> out;
  auto at = [&](int ring, int segment) {
    float theta = 3.14159265f * ring / rings, phi = 2 * 3.14159265f * segment / segments;
    float nx = std::sin(theta) * std::cos(phi), ny = std::cos(theta), nz = std::sin(theta) * std::sin(phi);
    return FloatVertex{
        float(segment) / segments, float(ring) / rings, color, nx, ny, nz, nx * radius, ny * radius, nz * radius};
  };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      FloatVertex a = at(r, s), b = at(r + 1, s), c = at(r + 1, s + 1), d = at(r, s + 1);
      // Counter-clockwise seen from outside.
      out.insert(out.end(), {a, d, c, a, c, b});
    }
  }
  return out;
}

// A cube of side 2 around the origin, one colour per face, counter-clockwise seen from outside.
inline std::vector<FloatVertex> cube() {
  std::vector<FloatVertex> out;
  const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  const uint32_t colors[6] = {0xFF3030E0, 0xFF30E030, 0xFFE03030, 0xFF30E0E0, 0xFFE030E0, 0xFFE0E030};
  for (int f = 0; f < 6; ++f) {
    float nx = n[f][0], ny = n[f][1], nz = n[f][2];
    // Two axes in the face plane with u x v = n.
    float ax[3] = {std::fabs(nx) > 0 ? 0.0f : 1.0f, std::fabs(nx) > 0 ? 1.0f : 0.0f, 0};
    float u[3] = {ax[1] * nz - ax[2] * ny, ax[2] * nx - ax[0] * nz, ax[0] * ny - ax[1] * nx};
    float v[3] = {ny * u[2] - nz * u[1], nz * u[0] - nx * u[2], nx * u[1] - ny * u[0]};
    auto corner = [&](float a, float b, float tu, float tv) {
      return FloatVertex{
          tu, tv, colors[f], nx, ny, nz, nx + a * u[0] + b * v[0], ny + a * u[1] + b * v[1], nz + a * u[2] + b * v[2]};
    };
    FloatVertex c0 = corner(-1, -1, 0, 0), c1 = corner(1, -1, 1, 0), c2 = corner(1, 1, 1, 1), c3 = corner(-1, 1, 0, 1);
    out.insert(out.end(), {c0, c1, c2, c0, c2, c3});
  }
  return out;
}

}  // namespace platform::ge::testing

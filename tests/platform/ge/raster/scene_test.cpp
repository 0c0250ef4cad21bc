// The 3D pipeline in golden images: perspective, depth and culling, lights, mip levels,
// skinning, lines and points, the box test, calls, and one scene in every buffer format.
#include <gtest/gtest.h>

#include "tests/platform/ge/raster/scene_support.h"

namespace platform::ge::testing {
namespace {

const Mat4 kView = Mat4::translate(0, 0, -8);

void depthOn(GeBench& ge) {
  ge.emit(0x23, 1);
  ge.emit(0xDE, 7);  // greater or equal: nearer is larger
  ge.emit(0xE7, 0);
}

// Cubes turned different ways and a plane through one of them.
void meshScene(GeBench& ge, int format) {
  ge.startScreen(0xFF201810, format);
  depthOn(ge);
  ge.emit(0x1D, 1);  // cull the back faces
  ge.emit(0x9B, 0);
  std::vector<FloatVertex> box = cube();
  uint32_t boxData = ge.data(box);
  const Mat4 worlds[3] = {Mat4::rotateY(0.6f) * Mat4::rotateX(0.4f) * Mat4::translate(-3.5f, 0.5f, 0),
                          Mat4::rotateY(-0.3f) * Mat4::rotateX(-0.7f) * Mat4::translate(0, 0, -2),
                          Mat4::rotateZ(0.5f) * Mat4::rotateY(0.9f) * Mat4::translate(3.5f, -0.5f, 1)};
  for (const Mat4& world : worlds) {
    setupCamera(ge, world, kView);
    ge.emit(0x12, kFloatType);
    ge.emitAddress(0x01, boxData);
    ge.emit(0x04, 3u << 16 | static_cast<uint32_t>(box.size()));
  }
  // A tilted plane through the middle cube, two-sided.
  ge.emit(0x1D, 0);
  setupCamera(ge, Mat4::rotateX(-1.2f) * Mat4::translate(0, -0.3f, -2), kView);
  std::vector<FloatVertex> plane = {{0, 0, 0xC0808080, 0, 1, 0, -3, 0, -3},
                                    {0, 0, 0xC0C0C0C0, 0, 1, 0, 3, 0, -3},
                                    {0, 0, 0xC0404040, 0, 1, 0, -3, 0, 3},
                                    {0, 0, 0xC0FFFFFF, 0, 1, 0, 3, 0, 3}};
  ge.draw(4, plane, kFloatType);
}

TEST(GeScene, PerspectiveMeshWithDepthAndCulling) {
  GeBench ge;
  meshScene(ge, 3);
  EXPECT_TRUE(drawsGolden(ge, "mesh_8888"));
}

TEST(GeScene, OneSceneInEveryBufferFormat) {
  const char* names[3] = {"mesh_565", "mesh_5551", "mesh_4444"};
  for (int format = 0; format < 3; ++format) {
    GeBench ge;
    meshScene(ge, format);
    EXPECT_TRUE(drawsGolden(ge, names[format]));
  }
}

TEST(GeScene, FourLightsWithSpecular) {
  GeBench ge;
  ge.startScreen(0xFF000000);
  depthOn(ge);
  ge.emit(0x1D, 1);
  setupCamera(ge, Mat4::identity(), kView);
  ge.emit(0x17, 1);
  ge.emit(0x53, 0);           // material colours from the commands
  ge.emit(0x54, 0x000000);    // emissive
  ge.emit(0x55, 0x202020);    // ambient
  ge.emit(0x56, 0xC0C0C0);    // diffuse
  ge.emit(0x57, 0xFFFFFF);    // specular
  ge.emitFloat(0x5B, 24.0f);  // shininess
  ge.emit(0x5C, 0x303030);    // scene ambient
  ge.emit(0x5E, 0);
  struct Light {
    int kind, type;
    float position[3], direction[3];
    uint32_t diffuse;
  };
  const Light lights[4] = {
      {1, 0, {-1, 1, 1}, {0, 0, 0}, 0x0000C0},       // directional, red, from the upper left
      {1, 1, {3, 2, 3}, {0, 0, 0}, 0x00C000},        // point, green
      {1, 2, {0, -4, 3}, {0, -1, 0.6f}, 0xC00000},   // spot, blue, from below (direction back at it)
      {0, 0, {1, 0.2f, 0.5f}, {0, 0, 0}, 0x404040},  // directional, diffuse only
  };
  for (int i = 0; i < 4; ++i) {
    const Light& l = lights[i];
    ge.emit(0x18 + i, 1);
    ge.emit(0x5F + i, static_cast<uint32_t>(l.type << 8 | l.kind));
    for (int j = 0; j < 3; ++j) {
      ge.emitFloat(0x63 + 3 * i + j, l.position[j]);
      ge.emitFloat(0x6F + 3 * i + j, l.direction[j]);
    }
    ge.emitFloat(0x7B + 3 * i, 1.0f);
    ge.emitFloat(0x7C + 3 * i, 0.05f);
    ge.emitFloat(0x7D + 3 * i, 0.0f);
    ge.emitFloat(0x87 + i, 4.0f);
    ge.emitFloat(0x8B + i, 0.7f);
    ge.emit(0x8F + 3 * i, 0x000000);
    ge.emit(0x90 + 3 * i, l.diffuse);
    ge.emit(0x91 + 3 * i, 0xFFFFFF);
  }
  std::vector<FloatVertex> ball = sphere(24, 32, 2.5f, 0xFFFFFFFF);
  ge.draw(3, ball, kFloatType);
  // A second ball with colour material (vertex colour as ambient and diffuse) and a
  // separate specular colour.
  ge.emit(0x53, 3);
  ge.emit(0x5E, 1);
  emitMatrix(ge, 0x3A, Mat4::scale(0.4f, 0.4f, 0.4f) * Mat4::translate(4.5f, 2, 0));
  ge.draw(3, sphere(12, 16, 2.5f, 0xFF40A0FF), kFloatType);
  EXPECT_TRUE(drawsGolden(ge, "lights"));
}

// A 64 x 64 texture with seven levels, each its own colour over a checker, on a plane that
// recedes to the horizon.
TEST(GeScene, RecedingMipMappedPlane) {
  GeBench ge;
  ge.startScreen(0xFF804020);
  setupCamera(ge, Mat4::identity(), Mat4::translate(0, -1.5f, -2));
  const uint32_t tints[7] = {0xFFFFFFFF, 0xFF4040FF, 0xFF40FF40, 0xFFFF4040, 0xFF40FFFF, 0xFFFF40FF, 0xFFFFFF40};
  bindMipLevels(ge, 6, 7, [&](int level, int x, int y) {
    int size = 64 >> level;
    bool dark = (((x * 8) / size + (y * 8) / size) & 1) != 0;
    return dark ? (tints[level] & 0xFF7F7F7F) : tints[level];
  });
  ge.emit(0xC6, 0x0107);  // linear, mip linear
  ge.emit(0xC8, 0);       // automatic level, no bias
  // Texture coordinates repeat 16 times across the plane.
  ge.emitFloat(0x48, 16.0f);
  ge.emitFloat(0x49, 16.0f);
  std::vector<FloatVertex> plane = {{0, 0, 0xFFFFFFFF, 0, 1, 0, -20, 0, -60},
                                    {1, 0, 0xFFFFFFFF, 0, 1, 0, 20, 0, -60},
                                    {0, 1, 0xFFFFFFFF, 0, 1, 0, -20, 0, 1},
                                    {1, 1, 0xFFFFFFFF, 0, 1, 0, 20, 0, 1}};
  ge.draw(4, plane, kFloatType);
  EXPECT_TRUE(drawsGolden(ge, "mip_plane"));
}

// A quad of 4 x 4 units around the origin facing the eye, its texture coordinates running
// from (u0, v0) to (u1, v1), as a strip.
std::vector<FloatVertex> quad(float u0, float v0, float u1, float v1) {
  return {{u0, v0, 0xFFFFFFFF, 0, 0, 1, -2, -2, 0},
          {u1, v0, 0xFFFFFFFF, 0, 0, 1, 2, -2, 0},
          {u0, v1, 0xFFFFFFFF, 0, 0, 1, -2, 2, 0},
          {u1, v1, 0xFFFFFFFF, 0, 0, 1, 2, 2, 0}};
}

// Slope levels in transform mode: log2(slope x w) plus the bias, w being the distance from the
// eye; four levels of one colour each, nearest level.
TEST(GeScene, SlopeLevelGrowsWithTheDistance) {
  const uint32_t colors[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
  struct Case {
    float z;  // the quad's place: w = 8 - z
    float slope;
    int bias;  // in 1/16 levels
    int level;
  };
  const Case cases[] = {
      {0, 0.125f, 0, 0}, {0, 0.25f, 0, 1},  {0, 0.5f, 0, 2},      {0, 1.0f, 0, 3}, {4, 0.5f, 0, 1},
      {4, 0.25f, 0, 0},  {-8, 0.25f, 0, 2}, {-8, 0.25f, 0xF0, 1}, {4, 0.1f, 0, 0},
  };
  for (const Case& c : cases) {
    GeBench ge;
    ge.startScreen(0xFF000000);
    setupCamera(ge, Mat4::translate(0, 0, c.z), kView);
    bindMipLevels(ge, 3, 4, [&](int level, int, int) { return colors[level]; });
    ge.emit(0xC6, 4);
    ge.emit(0xC8, static_cast<uint32_t>(c.bias) << 16 | 2u);
    ge.emitFloat(0xD0, c.slope);
    ge.draw(4, quad(0, 0, 1, 1), kFloatType);
    ASSERT_EQ(ge.runList().outcome, ListOutcome::kEnded);
    EXPECT_EQ(ge.pixel(240, 136), colors[c.level]) << "w " << 8 - c.z << " slope " << c.slope;
  }
}

// Clamp and repeat on a plane in perspective, near the texture and far outside it. The 4 x 4
// texture gives each texel its own colour; the pixel in the middle of the screen shows the
// quad's middle coordinates.
TEST(GeScene, ClampAndRepeatInPerspective) {
  auto texel = [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>((x * 64 + 32) | (y * 64 + 32) << 8); };
  struct Case {
    uint32_t wrap, filter;
    float u, v;  // in the middle of the quad
    int x, y;    // the texel seen there
  };
  const Case cases[] = {
      {0x000, 0, 2.375f, 2.375f, 1, 1},     {0x101, 0, 2.375f, 2.375f, 3, 3},      {0x000, 0, -1.625f, -1.625f, 1, 1},
      {0x101, 0, -1.625f, -1.625f, 0, 0},   {0x001, 0, 2.375f, -1.625f, 3, 1},     {0x100, 0, -1.625f, 2.375f, 1, 3},
      {0x101, 0, 1.0e3f, -1.0e3f, 3, 0},    {0x101, 0, 1.0e8f, 1.0e8f, 3, 3},      {0x101, 0, -1.0e8f, 1.0e8f, 0, 3},
      {0x101, 0x101, 1.0e3f, 1.0e3f, 3, 3}, {0x101, 0x101, -1.0e8f, 1.0e8f, 0, 3},
  };
  for (const Case& c : cases) {
    GeBench ge;
    ge.startScreen(0xFF000000);
    setupCamera(ge, Mat4::rotateX(-0.9f), kView);
    bindMipLevels(ge, 2, 1, [&](int, int x, int y) { return texel(x, y); });
    ge.emit(0xC6, c.filter);
    ge.emit(0xC7, c.wrap);
    ge.draw(4, quad(c.u - 1, c.v - 1, c.u + 1, c.v + 1), kFloatType);
    ASSERT_EQ(ge.runList().outcome, ListOutcome::kEnded);
    EXPECT_EQ(ge.pixel(240, 136), texel(c.x, c.y))
        << std::hex << "wrap " << c.wrap << " filter " << c.filter << " at (" << c.u << ", " << c.v << ")";
  }
}

// Flat shading gives the whole primitive the colour of its last vertex (for strips and fans
// the last of each triangle), after lighting; Gouraud shading interpolates.
TEST(GeScene, FlatShadingTakesTheLastVertexColour) {
  using V = GeBench::ThroughVertex;
  const uint32_t red = 0xFF0000FF, green = 0xFF00FF00, blue = 0xFFFF0000, white = 0xFFFFFFFF;
  auto at = [](int x, int y, uint32_t color) { return V{0, 0, color, int16_t(x), int16_t(y), 0, 0}; };
  const std::vector<V> corner = {at(0, 0, red), at(64, 0, green), at(0, 64, blue), at(64, 64, white)};
  const std::vector<V> fan = {at(32, 32, red), at(0, 0, green), at(64, 0, blue), at(64, 64, white)};
  const std::vector<V> path = {at(0, 10, red), at(60, 10, green), at(60, 60, blue)};
  struct Case {
    const char* what;
    int primitive;
    bool flat;
    const std::vector<V>& vertices;
    int count, x, y;
    uint32_t expected;
  };
  const Case cases[] = {
      {"triangle", 3, false, corner, 3, 15, 15, 0xFF3E3E83},  // (1 - 31/64, 15.5/64, 15.5/64) x 255
      {"triangle", 3, true, corner, 3, 15, 15, blue},         {"strip, first", 4, true, corner, 4, 15, 15, blue},
      {"strip, second", 4, true, corner, 4, 50, 50, white},   {"fan, first", 5, true, fan, 4, 32, 10, blue},
      {"fan, second", 5, true, fan, 4, 54, 32, white},        {"line strip, first", 2, true, path, 3, 30, 10, green},
      {"line strip, second", 2, true, path, 3, 60, 40, blue}, {"line strip", 2, false, path, 3, 30, 10, 0xFF008080},
  };
  for (const Case& c : cases) {
    GeBench ge;
    ge.startScreen(0xFF404040);
    ge.emit(0x50, c.flat ? 0 : 1);
    ge.draw(c.primitive, std::vector<V>(c.vertices.begin(), c.vertices.begin() + c.count), GeBench::kThroughType);
    ASSERT_EQ(ge.runList().outcome, ListOutcome::kEnded);
    EXPECT_EQ(ge.pixel(c.x, c.y), c.expected) << c.what << (c.flat ? ", flat" : ", Gouraud");
  }
  // Lit: one light straight from the eye; the last vertex's normal is square to it (black).
  for (bool flat : {true, false}) {
    GeBench ge;
    ge.startScreen(0xFF404040);
    setupCamera(ge, Mat4::identity(), kView);
    ge.emit(0x50, flat ? 0 : 1);
    ge.emit(0x17, 1);
    ge.emit(0x53, 0);         // material colours from the commands
    ge.emit(0x55, 0);         // no ambient
    ge.emit(0x56, 0xFFFFFF);  // white diffuse
    ge.emit(0x5C, 0);
    ge.emit(0x18, 1);
    ge.emit(0x5F, 0);  // directional, diffuse only
    ge.emitFloat(0x63, 0);
    ge.emitFloat(0x64, 0);
    ge.emitFloat(0x65, 1);
    ge.emit(0x8F, 0);
    ge.emit(0x90, 0xFFFFFF);
    ge.emit(0x91, 0);
    ge.draw(3,
            std::vector<FloatVertex>{{0, 0, 0xFFFFFFFF, 0, 0, 1, -1, -1, 0},
                                     {0, 0, 0xFFFFFFFF, 0, 0, 1, 1, -1, 0},
                                     {0, 0, 0xFFFFFFFF, 1, 0, 0, 0, 1, 0}},
            kFloatType);
    ASSERT_EQ(ge.runList().outcome, ListOutcome::kEnded);
    uint32_t centre = ge.pixel(240, 140);
    if (flat) {
      EXPECT_EQ(centre, 0xFF000000u);
    } else {
      EXPECT_GT(centre & 0xFF, 0x80u) << std::hex << centre;
    }
  }
}

// A strip of 8 segments, each vertex weighted between two of 8 bones that bend further and
// further; 8-bit weights (255 = 1.0), 16-bit positions with 15 fraction bits.
TEST(GeScene, SkinningWithEightBones) {
  GeBench ge;
  ge.startScreen(0xFF101010);
  setupCamera(ge, Mat4::scale(6, 6, 6) * Mat4::translate(-3.0f, -2.5f, 0), kView);
  // Bone b is the chain of joints 1..b, each turning by 0.25 radians about its rest position.
  ge.emit(0x2A, 0);
  Mat4 bone = Mat4::identity();
  for (int b = 0; b < 8; ++b) {
    if (b > 0) {
      Mat4 joint = Mat4::translate(-b / 8.0f, 0, 0) * Mat4::rotateZ(0.25f) * Mat4::translate(b / 8.0f, 0, 0);
      bone = joint * bone;
    }
    for (int row = 0; row < 4; ++row) {
      for (int j = 0; j < 3; ++j) ge.emitFloat(0x2B, bone.m[row * 4 + j]);
    }
  }
  struct SkinVertex {
    uint8_t weights[8];
    uint32_t color;
    int16_t x, y, z, pad;
  };
  std::vector<SkinVertex> strip;
  for (int i = 0; i <= 16; ++i) {
    float t = i / 16.0f * 7.0f;  // position along the bones
    int b = std::min(static_cast<int>(t), 6);
    float f = t - b;
    for (int side = 0; side < 2; ++side) {
      SkinVertex v{};
      v.weights[b] = static_cast<uint8_t>(std::lround(255 * (1 - f)));
      v.weights[b + 1] = static_cast<uint8_t>(255 - v.weights[b]);
      v.color = side ? 0xFF40C0FF : 0xFFFF8040;
      v.x = static_cast<int16_t>(t / 8.0f * 32767);
      v.y = static_cast<int16_t>(side ? 2000 : -2000);
      strip.push_back(v);
    }
  }
  // Weights 8-bit x 8, colour 8888, position 16-bit.
  ge.draw(4, strip, 1u << 9 | 7u << 14 | 7u << 2 | 2u << 7);
  EXPECT_TRUE(drawsGolden(ge, "skinning"));
}

TEST(GeScene, LinesAndPoints) {
  GeBench ge;
  ge.startScreen(0xFF000000);
  using V = GeBench::ThroughVertex;
  std::vector<V> star;
  for (int i = 0; i < 24; ++i) {
    float a = i * 2 * 3.14159265f / 24;
    star.push_back({0, 0, 0xFFFFFFFF, 120, 136, 0, 0});
    star.push_back({0, 0, 0xFF000000u | static_cast<uint32_t>(i * 10) << 8 | 0xFF, int16_t(120 + 100 * std::cos(a)),
                    int16_t(136 + 100 * std::sin(a)), 0, 0});
  }
  ge.draw(1, star, GeBench::kThroughType);
  std::vector<V> zigzag;
  for (int i = 0; i < 12; ++i) {
    zigzag.push_back(
        {0, 0, 0xFF00FF00u | static_cast<uint32_t>(i * 20), int16_t(260 + i * 18), int16_t(i & 1 ? 40 : 100), 0, 0});
  }
  ge.draw(2, zigzag, GeBench::kThroughType);
  std::vector<V> dots;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) {
      dots.push_back({0, 0, 0xFF0080FFu | static_cast<uint32_t>(x * 12) << 16, int16_t(260 + x * 10),
                      int16_t(140 + y * 10), 0, 0});
    }
  }
  ge.draw(0, dots, GeBench::kThroughType);
  // Transform-mode lines: a wire square going behind the eye is clipped at the near plane.
  setupCamera(ge, Mat4::identity(), Mat4::translate(0, -1, -3));
  std::vector<FloatVertex> wire = {{0, 0, 0xFFFFFF00, 0, 0, 1, -2, 0, -10},
                                   {0, 0, 0xFFFFFF00, 0, 0, 1, -2, 0, 10},
                                   {0, 0, 0xFF00FFFF, 0, 0, 1, 2, 0, -10},
                                   {0, 0, 0xFF00FFFF, 0, 0, 1, 2, 0, 10}};
  ge.draw(1, wire, kFloatType);
  EXPECT_TRUE(drawsGolden(ge, "lines_points"));
  EXPECT_EQ(ge.pixel(260, 140), 0xFF0080FFu);
}

// The box test skips the draw after it when its box is outside; calls draw a sub-list twice.
TEST(GeScene, BoxTestSkipsADrawAndCallsReturn) {
  GeBench ge;
  ge.startScreen(0xFF000000);
  setupCamera(ge, Mat4::identity(), kView);
  // The corners of two boxes: one in view (around the origin), one far to the left.
  auto boxPoints = [&](float cx) {
    std::vector<float> points;
    for (int i = 0; i < 8; ++i) {
      points.insert(points.end(), {cx + ((i & 1) ? 1.0f : -1.0f), (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f});
    }
    return ge.data(points);
  };
  uint32_t inside = boxPoints(-2.5f), outside = boxPoints(-40.0f), behind = boxPoints(0.0f);
  (void)behind;
  // A sub-list that draws a quad at the current world matrix, called twice below.
  std::vector<FloatVertex> quad = {{0, 0, 0xFF4080FF, 0, 0, 1, -1, -1, 0},
                                   {0, 0, 0xFF4080FF, 0, 0, 1, 1, -1, 0},
                                   {0, 0, 0xFFFF8040, 0, 0, 1, -1, 1, 0},
                                   {0, 0, 0xFFFF8040, 0, 0, 1, 1, 1, 0}};
  uint32_t quadData = ge.data(quad);
  std::vector<uint32_t> sub = {0x12000000u | kFloatType, 0x10000000u | ((quadData >> 8) & 0x0F0000),
                               0x01000000u | (quadData & 0xFFFFFF), 0x04040004u, 0x0B000000u};
  uint32_t subAddress = ge.data(sub);
  auto testBox = [&](uint32_t points) {
    ge.emit(0x12, 3u << 7);
    ge.emitAddress(0x01, points);
    ge.emit(0x07, 8);
  };
  // The call, jumped over when the box before it was outside.
  auto callUnlessOutside = [&] {
    ge.emit(0x10, (ge.here() >> 8) & 0x0F0000);
    uint32_t branch = ge.emitHere(0x09);
    ge.emitAddress(0x0A, subAddress);
    ge.pointAt(branch, ge.here());
  };
  // Box in view: the call runs.
  emitMatrix(ge, 0x3A, Mat4::translate(-2.5f, 0, 0));
  testBox(inside);
  callUnlessOutside();
  // Box outside: the call is skipped.
  emitMatrix(ge, 0x3A, Mat4::translate(0, 0, 0));
  testBox(outside);
  callUnlessOutside();
  // No box test in between: the call runs again, to the right.
  emitMatrix(ge, 0x3A, Mat4::translate(2.5f, 0, 0));
  ge.emitAddress(0x0A, subAddress);
  EXPECT_TRUE(drawsGolden(ge, "box_test_and_call"));
  EXPECT_NE(ge.pixel(240 - 100, 136), 0xFF000000u);
  EXPECT_EQ(ge.pixel(240, 136), 0xFF000000u);
  EXPECT_NE(ge.pixel(240 + 100, 136), 0xFF000000u);
}

// Generated texture coordinates: the texture matrix over positions, uv, and normals, and the
// environment map from two lights' directions.
TEST(GeScene, TextureMatrixSourcesAndEnvironmentMap) {
  GeBench ge;
  ge.startScreen(0xFF000000);
  depthOn(ge);
  ge.emit(0x1D, 1);
  bindMipLevels(ge, 5, 1, [](int, int x, int y) {
    bool dark = ((x / 4) ^ (y / 4)) & 1;
    return 0xFF000000u | (dark ? 0x202020u : 0u) | static_cast<uint32_t>(x * 8) | static_cast<uint32_t>(y * 8) << 8 |
           (dark ? 0u : 0xC00000u);
  });
  ge.emit(0xC6, 0x101);
  std::vector<FloatVertex> ball = sphere(16, 24, 1.3f, 0xFFFFFFFF);
  auto textureMatrix = [&](const Mat4& m) { emitMatrix(ge, 0x40, m); };
  const Mat4 half = Mat4::scale(0.5f, 0.5f, 1) * Mat4::translate(0.5f, 0.5f, 1);
  // Positions through the matrix (a planar projection), on a sphere.
  setupCamera(ge, Mat4::translate(-4.2f, 1.4f, 0), kView);
  ge.emit(0xC0, 1u | 0u << 8);
  textureMatrix(Mat4::scale(1.0f / 1.3f, 1.0f / 1.3f, 0) * half);
  ge.draw(3, ball, kFloatType);
  // Texture coordinates through the matrix: turned and repeated, on a sphere.
  emitMatrix(ge, 0x3A, Mat4::translate(-1.4f, 1.4f, 0));
  ge.emit(0xC0, 1u | 1u << 8);
  textureMatrix(Mat4::scale(2, 4, 1) * Mat4::rotateZ(0.5f) * Mat4::translate(0, 0, 1));
  ge.draw(3, ball, kFloatType);
  // Normalised and plain normals through the matrix.
  emitMatrix(ge, 0x3A, Mat4::translate(1.4f, 1.4f, 0));
  ge.emit(0xC0, 1u | 2u << 8);
  textureMatrix(half);
  ge.draw(3, ball, kFloatType);
  emitMatrix(ge, 0x3A, Mat4::scale(0.5f, 0.5f, 0.5f) * Mat4::translate(4.2f, 1.4f, 0));
  ge.emit(0xC0, 1u | 3u << 8);
  ge.draw(3, ball, kFloatType);
  // Environment map from lights 1 and 2 (their positions as directions).
  for (int j = 0; j < 3; ++j) {
    ge.emitFloat(0x66 + j, j == 0 ? 1.0f : 0.0f);
    ge.emitFloat(0x69 + j, j == 1 ? 1.0f : 0.0f);
  }
  ge.emit(0xC1, 2u << 8 | 1u);
  ge.emit(0xC0, 2);
  emitMatrix(ge, 0x3A, Mat4::rotateY(0.4f) * Mat4::translate(0, -1.6f, 0));
  ge.draw(3, ball, kFloatType);
  EXPECT_TRUE(drawsGolden(ge, "texture_generation"));
}

}  // namespace
}  // namespace platform::ge::testing

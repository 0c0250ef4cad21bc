/*
 * Makes the room's scene files in four runs: themes with their furniture, motion sets, hand items
 * and effect groups. Each builder returns the finished bytes of one file, with empty bytes meaning
 * failure, and add files them under an id and a name. Themes share one shell and one set of
 * furniture shapes and differ only in colour, while the motion sets reuse the generated singer's
 * motions under new names. File ids are worked out from a first id and a stride, so the order of
 * the loops and the tables fixes which id each model gets.
 */
#include "tools/discgen/KruRoomScenes.h"

#include <cstdio>
#include <iterator>

#include "engine/core/io/igInfo.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igSceneInfo.h"
#include "tools/discgen/KruRoomShell.h"
#include "tools/discgen/igDiscCamera.h"
#include "tools/discgen/igDiscHandItems.h"
#include "tools/discgen/igDiscShapes.h"
#include "tools/discgen/igDiscSingerMotions.h"
#include "tools/discgen/igDiscWorld.h"
#include "tools/discgen/igDiscWriter.h"

namespace Gap::Sg::discgen {

namespace {

using Math::igVec3f;

// A theme's colours: floor, walls, furniture.
struct ThemeLook {
  // Rows of the table below are picked by theme number, so their order decides which theme gets
  // which colours.
  uint32_t floor, wall, furniture;
};
constexpr ThemeLook kThemeLooks[kRoomThemeCount] = {
    {rgba(176, 128, 84), rgba(230, 220, 190), rgba(90, 140, 200)},   // singer 0: warm wood, blue furniture
    {rgba(150, 150, 160), rgba(200, 225, 240), rgba(220, 120, 60)},  // 1: grey, sky walls, orange
    {rgba(120, 160, 110), rgba(235, 240, 210), rgba(160, 90, 160)},  // 2: green, cream, purple
    {rgba(190, 170, 140), rgba(240, 200, 200), rgba(70, 120, 90)},   // 3: sand, pink, dark green
    {rgba(100, 100, 130), rgba(210, 210, 250), rgba(240, 200, 70)},  // 4: slate, lilac, yellow
    {rgba(200, 140, 100), rgba(250, 235, 215), rgba(60, 160, 170)},  // 5: terracotta, linen, teal
    {rgba(140, 110, 90), rgba(220, 240, 220), rgba(200, 70, 90)},    // 6: walnut, mint, red
    {rgba(170, 180, 190), rgba(250, 250, 235), rgba(110, 80, 170)},  // 7: pale grey, ivory, violet
    {rgba(160, 120, 70), rgba(215, 230, 250), rgba(230, 150, 40)},   // 8: oak, ice, amber
    {rgba(128, 128, 128), rgba(240, 240, 240), rgba(80, 80, 200)},   // common: neutral
};

constexpr int64_t kSecond = 1000000000;

// A box given in metres, written in the game's units.
void box(const char* name, const igVec3f& min, const igVec3f& max, uint32_t colour, igGroup* parent) {
  makeGeometry(name, makeBoxAttr(world(min), world(max), colour), parent);
}

// A box given in the game's units: the room's shell follows the placement
// grid, which is laid out in them.
void unitBox(const std::string& name, const RoomBox& b, uint32_t colour, igGroup* parent) {
  makeGeometry(name.c_str(), makeBoxAttr(igVec3f(b.x0, b.y0, b.z0), igVec3f(b.x1, b.y1, b.z1), colour), parent);
}

// Scales the three low bytes and keeps the top one: 200 at 60 percent becomes 120. The percentage
// must not exceed 100, or a bright channel could spill into the byte above it.
uint32_t shade(uint32_t colour, int percent) {
  const auto part = [&](int shift) {
    return (((colour >> shift) & 255u) * static_cast<uint32_t>(percent) / 100u) << shift;
  };
  return part(0) | part(8) | part(16) | (colour & 0xFF000000u);
}

std::string writeThemeStage(const ThemeLook& look) {
  igGroup* root = nullptr;
  igSceneInfo* scene = makeSceneRoot("roomTheme", 0, root);
  const RoomShell& shell = roomShell();
  for (const RoomShellPiece& piece : shell.pieces) {
    // Piece kinds without a case of their own keep the plain wall colour.
    uint32_t colour = look.wall;
    switch (piece.kind) {
      case RoomPieceKind::kFloor:
        colour = look.floor;
        break;
      case RoomPieceKind::kWell:
        colour = shade(look.floor, 60);
        break;
      case RoomPieceKind::kWellSide:
        colour = shade(look.wall, 75);
        break;
      case RoomPieceKind::kSideWall:
        colour = shade(look.wall, 90);
        break;
      case RoomPieceKind::kShelf:
        colour = shade(look.furniture, 70);
        break;
      case RoomPieceKind::kSkirting:
        colour = shade(look.floor, 70);
        break;
      default:
        break;
    }
    unitBox(piece.name, piece.box, colour, root);
  }
  std::string bytes = writeInfoListBytes({scene});
  return bytes;
}

// Furniture i: boxes around its keep-out point, sized by kind.
struct FurnitureShape {
  // Sizes in metres: halfX and halfZ reach out both ways from the furniture's point, and height is
  // measured from the floor.
  float halfX, height, halfZ;
  bool top;  // a second, lighter box on top
};
constexpr FurnitureShape kFurnitureShapes[kRoomFurnitureCount] = {
    {0.8f, 0.5f, 1.0f, true},        // a bed
    {0.5f, 0.75f, 0.35f, false},     // a table
    {0.25f, 0.45f, 0.25f, true},     // a stool
    {0.7f, 1.125f, 0.1875f, false},  // a low cabinet against the far wall: the shelf gift on show stands on its top
    {0.3f, 0.4f, 0.3f, true},        // an armchair, clear of the well beside it
    {0.2f, 1.2f, 0.2f, false},       // a lamp stand
};

std::string writeFurniture(const ThemeLook& look, int i) {
  const std::string name = "furniture" + std::to_string(i);
  igGroup* root = nullptr;
  igSceneInfo* scene = makeSceneRoot(name.c_str(), 0, root);
  const FurnitureShape& shape = kFurnitureShapes[i];
  // The point is a position in the room and is built into the boxes, so the file needs no
  // transform to put the furniture in its place.
  const float x = kRoomFurniturePoints[i][0];
  const float z = kRoomFurniturePoints[i][1];
  // The shade rises by 4 percent a piece, from 80 for the first to 100 for the sixth. A seventh
  // would pass the limit that shade can take.
  box("body", igVec3f(x - shape.halfX, 0.0f, z - shape.halfZ), igVec3f(x + shape.halfX, shape.height, z + shape.halfZ),
      shade(look.furniture, 80 + 4 * i), root);
  // The top is a slab 0.1 m thick at 0.9 of the body's width and depth. On the first shape it lies
  // from 0.5 to 0.6 m.
  if (shape.top)
    box("top", igVec3f(x - shape.halfX * 0.9f, shape.height, z - shape.halfZ * 0.9f),
        igVec3f(x + shape.halfX * 0.9f, shape.height + 0.1f, z + shape.halfZ * 0.9f), rgba(240, 240, 240), root);
  std::string bytes = writeInfoListBytes({scene});
  return bytes;
}

// The set's motions: the generated singer's, repeated, renamed per set.
std::string writeMotionSet(int set, int head, std::string& message) {
  // A negative head selects the body motions; 0 and up select the face motions of that head.
  const std::span<const SingerMotion> source = head < 0 ? singerBodyMotions(0) : singerFaceMotions(head);
  if (source.empty()) {
    message = "no generated singer motions";
    return {};
  }
  const int count = kRoomMotionCounts[set];
  // Sized once and never grown, because each motion keeps a pointer into its string. Growing the
  // vector could move the strings and leave those pointers dangling.
  std::vector<std::string> names(count);
  std::vector<SingerMotion> motions;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "room%d_%02d", set, i);
    names[i] = name;
    // The index wraps round the source: with 3 source motions and a count of 5, the set gets 0, 1,
    // 2, 0, 1. Only the copy is renamed, so the singer's own motion keeps its name.
    SingerMotion motion = source[static_cast<std::size_t>(i) % source.size()];
    motion.name = names[i].c_str();
    motions.push_back(motion);
  }
  const std::string fileName = roomMotionFileName(set, head);
  igAnimationDatabase* database = buildSingerMotionFile(fileName.c_str(), head >= 0, motions);
  int written = 0;
  std::string bytes = database ? writeInfoBytes(database, &written) : std::string();
  // The database is let go only after its bytes have been made.
  Core::igObject::releaseIfSet(database);
  // If nothing was reported as written, the bytes are dropped so that add treats the file as
  // failed.
  if (written <= 0) bytes.clear();
  return bytes;
}

// Six still effect shapes over a head, one a root child: rings for group
// file 2628, stars for 2629.
constexpr uint32_t kEffectColours[kRoomEffectModels] = {rgba(255, 120, 160), rgba(120, 200, 255), rgba(255, 220, 80),
                                                        rgba(140, 240, 140), rgba(220, 140, 255), rgba(255, 160, 80)};

std::string writeEffectGroup(int group) {
  igGroup* root = nullptr;
  igSceneInfo* scene = makeSceneRoot(group == 0 ? "roomEffects0" : "roomEffects1", kSecond, root);
  for (int i = 0; i < kRoomEffectModels; ++i) {
    const std::string name = "effect" + std::to_string(i);
    // Each effect hangs under its own named group, so the root's children match the effect numbers
    // even though a star is made of two boxes.
    auto* child = makeNode<igGroup>("igGroup", name.c_str(), root);
    // Sizes grow with the index, from 0.08 m for the first to 0.18 m for the sixth.
    const float size = 0.08f + 0.02f * static_cast<float>(i);
    if (group == 0) {
      makeGeometry("ring", makeRingAttr(world(size * 0.6f), world(size), 0.0f, world(0.02f), 12, kEffectColours[i]),
                   child);
    } else {
      box("bar", igVec3f(-size, -0.015f, -0.015f), igVec3f(size, 0.015f, 0.015f), kEffectColours[i], child);
      box("post", igVec3f(-0.015f, -size, -0.015f), igVec3f(0.015f, size, 0.015f), kEffectColours[i], child);
    }
  }
  std::string bytes = writeInfoListBytes({scene});
  return bytes;
}

constexpr HandItemModel kRoomHandItems[kRoomHandItemCount] = {
    {0, "", 0.22f, 0.05f, rgba(250, 250, 250)},  // a white cup handle
    {0, "", 0.30f, 0.04f, rgba(255, 140, 200)},  // a pink wand
    {0, "", 0.18f, 0.12f, rgba(120, 90, 60)},    // a brown book
    {0, "", 0.26f, 0.06f, rgba(60, 200, 120)},   // a green leek-like stick
};

bool add(std::vector<RoomSceneFile>& files, int id, std::string name, std::string bytes, std::string& message) {
  if (bytes.empty()) {
    // A message that is already set is kept, so the more exact reason from writeMotionSet is not
    // overwritten. The name is read here before it is moved from below.
    if (message.empty()) message = "the IGB writer failed for " + name;
    return false;
  }
  files.push_back({id, std::move(name), std::move(bytes)});
  return true;
}

}  // namespace

// Part 0 is the stage and part n is furniture n - 1: theme 3, part 2 gives
// "theme3_furniture1.igb".
std::string roomThemeFileName(int theme, int part) {
  char name[32];
  if (part == 0)
    std::snprintf(name, sizeof name, "theme%d_stage.igb", theme);
  else
    std::snprintf(name, sizeof name, "theme%d_furniture%d.igb", theme, part - 1);
  return name;
}

// Set 2 gives "roommotion2.igb" for head -1 and "roommotion2_head0.igb" for head 0.
std::string roomMotionFileName(int set, int head) {
  char name[32];
  if (head < 0)
    std::snprintf(name, sizeof name, "roommotion%d.igb", set);
  else
    std::snprintf(name, sizeof name, "roommotion%d_head%d.igb", set, head);
  return name;
}

std::string roomHandItemFileName(int n) { return "roomhand" + std::to_string(n) + ".igb"; }

std::string roomEffectFileName(int group) { return "roomeffects" + std::to_string(group) + ".igb"; }

// Stops at the first file that cannot be made; those added before it remain in `files`.
bool writeRoomSceneFiles(std::vector<RoomSceneFile>& files, std::string& message) {
  for (int theme = 0; theme < kRoomThemeCount; ++theme) {
    // The stage takes the theme's first id and the furniture the ids straight after it. The stride
    // must therefore be at least kRoomFurnitureCount + 1, or themes would share ids.
    const int first = kRoomThemeFirstFile + kRoomThemeStride * theme;
    const ThemeLook& look = kThemeLooks[theme];
    if (!add(files, first, roomThemeFileName(theme, 0), writeThemeStage(look), message)) return false;
    for (int i = 0; i < kRoomFurnitureCount; ++i)
      if (!add(files, first + 1 + i, roomThemeFileName(theme, 1 + i), writeFurniture(look, i), message)) return false;
  }
  for (int set = 0; set < kRoomMotionSetCount; ++set) {
    // Each set takes four ids, one body and three heads. Head -1 lands on `body` itself and heads
    // 0 to 2 on the next three, so adding a head means widening the 4 as well.
    const int body = kRoomMotionFirstFile + 4 * set;
    for (int head = -1; head < 3; ++head)
      if (!add(files, body + 1 + head, roomMotionFileName(set, head), writeMotionSet(set, head, message), message))
        return false;
  }
  for (int n = 0; n < kRoomHandItemCount; ++n)
    if (!add(files, kRoomHandItemFirstFile + n, roomHandItemFileName(n), writeHandItemBytes(kRoomHandItems[n]),
             message))
      return false;
  for (int group = 0; group < 2; ++group)
    if (!add(files, kRoomEffectFiles[group], roomEffectFileName(group), writeEffectGroup(group), message)) return false;
  return true;
}

}  // namespace Gap::Sg::discgen

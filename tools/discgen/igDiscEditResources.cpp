/*
 * Sorts a file id into a kind by its range and derives the rest from the id: the name, and through
 * remainders of the id or its row the colours, sizes and motions. Both public functions use the
 * same sorting, so a file's name and its content agree on what it is. The class registration in
 * writeEditResourceBytes comes before any object is built. Stages, hand items, effects and motions
 * go to their own writers, while the prop's box is put together here. Written motion files stay in
 * a static map for the life of the process, so later rows with the same dance get identical bytes.
 */
#include "tools/discgen/igDiscEditResources.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/utils/igUtilsLibrary.h"
#include "tools/discgen/igDiscCamera.h"
#include "tools/discgen/igDiscEffects.h"
#include "tools/discgen/igDiscHandItems.h"
#include "tools/discgen/igDiscShapes.h"
#include "tools/discgen/igDiscSingerMotions.h"
#include "tools/discgen/igDiscStage.h"
#include "tools/discgen/igDiscWorld.h"
#include "tools/discgen/igDiscWriter.h"

namespace Gap::Sg::discgen {

namespace {

using Math::igVec3f;

// Colours the stages and props take in turn (r, g, b).
constexpr uint8_t kPalette[][3] = {{230, 80, 80},  {240, 170, 50}, {220, 220, 70}, {80, 210, 110},
                                   {60, 190, 220}, {80, 110, 235}, {170, 90, 230}, {235, 110, 190}};
constexpr int kPaletteSize = static_cast<int>(std::size(kPalette));
constexpr float kRingRadius = 4.5f;

// The body motions a motion row dances: the songs' motions after the idle.
constexpr int kFirstRowMotion = 1;

enum class Kind { kNone, kStage, kProp, kHandItem, kEffect, kMotion, kFace };

// The ranges don't overlap, so the order of the tests doesn't matter: motion ids run from 1664 to
// 2183 and effects start at 2184. Stage files take only the even offsets from their base, so 716
// is row 1 and 717 is no file.
Kind KindOf(int id) {
  const int stage = id - kEditStageFileBase;
  if (stage % 2 == 0 && stage / 2 >= kEditStageFirstRow && stage / 2 <= kEditStageLastRow) return Kind::kStage;
  if (id >= kEditPropFirstFile && id <= kEditPropLastFile) return Kind::kProp;
  if (id >= kEditHandItemFirstFile && id <= kEditHandItemLastFile) return Kind::kHandItem;
  if (id >= kEditEffectFirstFile && id < kEditEffectFirstFile + kEditEffectCount) return Kind::kEffect;
  // Four ids per row, the body motion first and then its three face files: 1749 has offset 93,
  // which is row 23 (93 / 4) with remainder 1, the first face file. The lower bound also keeps
  // negative offsets away from the remainder.
  const int motion = id - kEditMotionFileBase;
  if (motion >= 4 * kEditMotionFirstRow && motion < 4 * kEditMotionRows)
    return motion % 4 == 0 ? Kind::kMotion : Kind::kFace;
  return Kind::kNone;
}

std::string FourDigitName(const char* prefix, int id) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%04d.igb", prefix, id);
  return name;
}

// Wraps any index into the palette; the second remainder brings negative ones back into range, so
// -1 gives entry 7.
uint32_t PaletteColour(int i) {
  const uint8_t* c = kPalette[((i % kPaletteSize) + kPaletteSize) % kPaletteSize];
  return rgba(c[0], c[1], c[2]);
}

// The second light takes its colour three palette entries on from the other two: row 6 uses entry
// 6 for lights 0 and 2 and entry 1 for light 1.
std::string StageBytes(int row) {
  StageLook look{};
  for (int key = 0; key < 3; ++key) {
    const uint8_t* c = kPalette[(row + (key == 1 ? 3 : 0)) % kPaletteSize];
    for (int k = 0; k < 3; ++k) look.light[key][k] = static_cast<float>(c[k]) / 255.0f;
    look.light[key][3] = 1.0f;
  }
  // Two to six pillars, evenly spaced, the ring turned 0.3 radians further with each row. Row 7
  // has four, a quarter turn apart, starting at 2.1 radians. Their colours start one entry after
  // the row's own, and as there are fewer than eight pillars none repeats.
  const int pillars = 2 + row % 5;
  for (int i = 0; i < pillars; ++i) {
    const float angle =
        0.3f * static_cast<float>(row) + 6.2831855f * static_cast<float>(i) / static_cast<float>(pillars);
    look.pillars.push_back({kRingRadius * std::cos(angle), kRingRadius * std::sin(angle), PaletteColour(row + i + 1),
                            2.0f + static_cast<float>(row % 3)});
  }
  return writeStageBytes(look);
}

// The box stands on y = 0 and is as tall as it is wide. Its half width has four steps from 0.2 to
// 0.35: id 1333 leaves remainder 1, so 0.25 and a box 0.5 high.
std::string PropBytes(int id) {
  igGroup* root = nullptr;
  igSceneInfo* scene = makeSceneRoot("prop", kPropEnd, root);
  const float half = 0.2f + 0.05f * static_cast<float>(id % 4);
  makeGeometry("box",
               makeBoxAttr(world(igVec3f(-half, 0, -half)), world(igVec3f(half, 2 * half, half)), PaletteColour(id)),
               root);
  return writeInfoListBytes({scene});
}

// Length and width step with different remainders (5 and 4), so a pair of sizes comes back only
// after 20 ids; id 1403 is 0.30 long and 0.10 wide. Halving the id gives two neighbouring ids one
// colour.
std::string HandItemBytes(int id) {
  const HandItemModel model{id, "", 0.15f + 0.05f * static_cast<float>(id % 5),
                            0.04f + 0.02f * static_cast<float>(id % 4), PaletteColour(id / 2)};
  return writeHandItemBytes(model);
}

// The row's body motion: one of the songs' motions, its swings quickened by
// 1 to 3 so that neighbouring rows differ. Every 30th row dances the same:
// its files take the bytes written for the first (the writer's bytes differ
// from one writing to the next), which the archive then holds once.
struct RowMotions {
  std::string name;
  std::vector<SingerSwing> swings;
  SingerMotion motions[2];
};

// `from` must hold at least one motion after the idle, because count is a divisor. With ten such
// motions row 23 takes from[4] and triples its cycles: 23 % 10 = 3, and 23 / 10 = 2 gives 1 + 2.
void MakeRowMotions(std::span<const SingerMotion> from, int row, RowMotions& out) {
  const int count = static_cast<int>(from.size()) - kFirstRowMotion;
  const SingerMotion& base = from[static_cast<size_t>(kFirstRowMotion + row % count)];
  const float quicken = static_cast<float>(1 + (row / count) % 3);
  out.name = std::string(base.name) + "_x" + std::to_string(static_cast<int>(quicken));
  // Each swing is copied before it is changed, so the songs' own motions keep their cycles.
  for (SingerSwing swing : base.swings) {
    swing.cycles *= quicken;
    out.swings.push_back(swing);
  }
  out.motions[0] = from[0];
  // Comes last because it is made from out.name and out.swings, which must be complete by then.
  out.motions[1] = {out.name.c_str(), base.units, out.swings};
}

std::string MotionBytes(int id, bool head) {
  const int offset = id - kEditMotionFileBase;
  const int row = offset / 4;
  // -1 for a body file, where it isn't used.
  const int face = offset % 4 - 1;
  RowMotions motions;
  MakeRowMotions(head ? singerFaceMotions(face) : singerBodyMotions(0), row, motions);
  const std::string name =
      (head ? "editFaceMotions" + std::to_string(face) : std::string("editMotions")) + "_" + motions.name;
  // Keyed by the full name, which carries the face value, so a row's body file and its three face
  // files never share an entry.
  static std::map<std::string, std::string> written;
  const auto known = written.find(name);
  if (known != written.end()) return known->second;
  igAnimationDatabase* database = buildSingerMotionFile(name.c_str(), head, motions.motions);
  int count = 0;
  std::string bytes = database ? writeInfoBytes(database, &count) : std::string();
  Core::igObject::releaseIfSet(database);
  // A failed write returns before the map is touched, so a later call for the same motion tries
  // again.
  if (count <= 0 || bytes.empty()) return {};
  written.emplace(name, bytes);
  return bytes;
}

}  // namespace

std::string editResourceFileName(int id) {
  switch (KindOf(id)) {
    case Kind::kStage:
      return FourDigitName("stage", id);
    case Kind::kProp:
      return FourDigitName("prop", id);
    case Kind::kHandItem:
      return FourDigitName("hand", id);
    case Kind::kEffect:
      return FourDigitName("effect", id);
    case Kind::kMotion:
      return FourDigitName("motion", id);
    case Kind::kFace:
      return FourDigitName("face", id);
    case Kind::kNone:
      break;
  }
  return "";
}

bool writeEditResourceBytes(int id, std::string& bytes, std::string& message) {
  Attrs::igRegisterAttrsClasses();
  igRegisterSgClasses();
  Utils::igRegisterUtilsClasses();
  const Kind kind = KindOf(id);
  switch (kind) {
    case Kind::kStage:
      bytes = StageBytes((id - kEditStageFileBase) / 2);
      break;
    case Kind::kProp:
      bytes = PropBytes(id);
      break;
    case Kind::kHandItem:
      bytes = HandItemBytes(id);
      break;
    case Kind::kEffect:
      // Returns directly because this writer sets its own message; the other kinds report failure
      // only through empty bytes, checked below the switch.
      return writeSingleEffectBytes((id - kEditEffectFirstFile) % kEffectKinds, "effect" + std::to_string(id), bytes,
                                    message);
    case Kind::kMotion:
    case Kind::kFace:
      bytes = MotionBytes(id, kind == Kind::kFace);
      break;
    case Kind::kNone:
      message = "no edit resource file " + std::to_string(id);
      return false;
  }
  if (!bytes.empty()) return true;
  message = "the IGB writer failed for " + editResourceFileName(id);
  return false;
}

}  // namespace Gap::Sg::discgen

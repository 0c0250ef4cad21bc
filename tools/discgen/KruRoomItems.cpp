#include "tools/discgen/KruRoomItems.h"

#include <iterator>

#include "engine/math/igVec3f.h"
#include "engine/sg/igSceneInfo.h"
#include "game/room/layout/RoomItemCatalogue.h"
#include "tools/discgen/igDiscCamera.h"
#include "tools/discgen/igDiscShapes.h"
#include "tools/discgen/igDiscWorld.h"
#include "tools/discgen/igDiscWriter.h"

namespace Gap::Sg::discgen {

namespace {

using Math::igVec3f;

// One placement cell in metres (1.5 game units).
constexpr float kCell = 0.375f;

// Item colours, cycled by id; each kind shifts the cycle so neighbours differ.
constexpr uint32_t kItemColours[] = {rgba(220, 80, 80),   rgba(80, 160, 220), rgba(240, 200, 60), rgba(90, 190, 110),
                                     rgba(180, 110, 210), rgba(240, 140, 60), rgba(70, 200, 200), rgba(230, 120, 170),
                                     rgba(150, 120, 90),  rgba(120, 130, 230)};

uint32_t itemColour(int kind, int id) {
  return kItemColours[static_cast<std::size_t>(id + 3 * kind) % std::size(kItemColours)];
}

uint32_t lighter(uint32_t colour) {
  const auto part = [&](int shift) { return ((((colour >> shift) & 255u) + 255u) / 2u) << shift; };
  return part(0) | part(8) | part(16) | (colour & 0xFF000000u);
}

void box(const char* name, const igVec3f& min, const igVec3f& max, uint32_t colour, igGroup* parent) {
  makeGeometry(name, makeBoxAttr(world(min), world(max), colour), parent);
}

// A floor item: a body over its footprint with a lighter top, a little
// taller every few ids.
void buildFloorItem(int id, float width, float depth, uint32_t colour, igGroup* root) {
  const float height = 0.3f + 0.1f * static_cast<float>(id % 4);
  const float x = width / 2.0f;
  const float z = depth / 2.0f;
  box("body", igVec3f(-x, 0.0f, -z), igVec3f(x, height, z), colour, root);
  box("top", igVec3f(-x * 0.85f, height, -z * 0.85f), igVec3f(x * 0.85f, height + 0.05f, z * 0.85f), lighter(colour),
      root);
}

// A shelf item: a small block, alternately with a knob; the fire item a
// candle with its flame node on top.
void buildShelfItem(int id, float width, float depth, uint32_t colour, igGroup* root) {
  if (LumisongRoom::GetItemFireVariant(2, id) == 1) {
    box("holder", igVec3f(-0.06f, 0.0f, -0.06f), igVec3f(0.06f, 0.02f, 0.06f), rgba(200, 170, 90), root);
    box("candle", igVec3f(-0.025f, 0.02f, -0.025f), igVec3f(0.025f, 0.18f, 0.025f), rgba(250, 250, 240), root);
    makeTranslation(LumisongRoom::GetItemSubModelSet(1).names[0], world(igVec3f(0.0f, 0.19f, 0.0f)), root);
    return;
  }
  const float height = 0.12f + 0.04f * static_cast<float>(id % 3);
  const float x = width * 0.3f;
  const float z = depth * 0.3f;
  box("body", igVec3f(-x, 0.0f, -z), igVec3f(x, height, z), colour, root);
  if (id % 2 == 1)
    box("knob", igVec3f(-0.02f, height, -0.02f), igVec3f(0.02f, height + 0.04f, 0.02f), lighter(colour), root);
}

// A wall item: a frame panel over its footprint, a lighter picture on its
// face; the fire item a sconce with two flame nodes.
void buildWallItem(int id, float width, float height, uint32_t colour, igGroup* root) {
  const float x = width / 2.0f;
  const float y = height / 2.0f;
  if (LumisongRoom::GetItemFireVariant(3, id) == 2) {
    box("plate", igVec3f(-x * 0.8f, -y * 0.5f, 0.0f), igVec3f(x * 0.8f, y * 0.2f, 0.03f), rgba(180, 150, 80), root);
    const LumisongRoom::ItemSubModelSet& fires = LumisongRoom::GetItemSubModelSet(2);
    const float side[2] = {-x * 0.5f, x * 0.5f};
    for (int i = 0; i < 2; ++i) {
      box(i == 0 ? "arm0" : "arm1", igVec3f(side[i] - 0.015f, -y * 0.2f, 0.03f),
          igVec3f(side[i] + 0.015f, y * 0.2f, 0.1f), rgba(160, 130, 70), root);
      makeTranslation(fires.names[i], world(igVec3f(side[i], y * 0.25f, 0.08f)), root);
    }
    return;
  }
  box("frame", igVec3f(-x, -y, 0.0f), igVec3f(x, y, 0.03f), colour, root);
  box("picture", igVec3f(-x * 0.8f, -y * 0.8f, 0.03f), igVec3f(x * 0.8f, y * 0.8f, 0.04f), lighter(colour), root);
}

}  // namespace

std::string roomItemFileName(int file) { return "roomitem" + std::to_string(file) + ".igb"; }

std::string writeRoomItemBytes(int kind, int id) {
  if (LumisongRoom::GetItemModelFile(kind, id) < 0) return {};
  const LumisongRoom::ItemFootprint cells = LumisongRoom::GetSizeKindFootprint(LumisongRoom::GetItemSizeKind(kind, id));
  // A little smaller than the footprint, so that neighbours stand apart.
  const float width = kCell * static_cast<float>(cells.columns) * 0.9f;
  const float depth = kCell * static_cast<float>(cells.rows) * 0.9f;
  igGroup* root = nullptr;
  igSceneInfo* scene = makeSceneRoot("roomItem", 0, root);
  const uint32_t colour = itemColour(kind, id);
  if (kind == 1)
    buildFloorItem(id, width, depth, colour, root);
  else if (kind == 2)
    buildShelfItem(id, width, depth, colour, root);
  else
    buildWallItem(id, width, depth, colour, root);
  return writeInfoListBytes({scene});
}

bool writeRoomItemFiles(std::vector<RoomSceneFile>& files, std::string& message) {
  for (int kind = LumisongRoom::kItemKindFirst; kind <= LumisongRoom::kItemKindLast; ++kind) {
    for (int id = 0; id < LumisongRoom::GetBuiltInItemCount(kind); ++id) {
      const int file = LumisongRoom::GetItemModelFile(kind, id);
      std::string bytes = writeRoomItemBytes(kind, id);
      if (bytes.empty()) {
        message = "the IGB writer failed for " + roomItemFileName(file);
        return false;
      }
      files.push_back({file, roomItemFileName(file), std::move(bytes)});
    }
  }
  return true;
}

}  // namespace Gap::Sg::discgen

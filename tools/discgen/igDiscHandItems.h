// The hand items of the generated disc, built in code: small coloured
// shapes a singer holds, hung under a hand's bone-select node. Each file is
// one scene whose root "handItem" holds one box reaching down from the hand
// (the hand's local origin) along -y, in the item's colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/discgen/igDiscShapes.h"
#include "tools/discgen/igDiscStage.h"

namespace Gap::Sg::discgen {

// One hand-item model: its file id (of the built-in hand-item catalogue,
// data/catalogues/handitems.tsv), size and colour.
struct HandItemModel {
  int id;
  const char* name;  // the content name
  float length;
  float width;
  uint32_t colour;
};
inline constexpr HandItemModel kHandItemModels[] = {
    {1403, "hand1403.igb", 0.30f, 0.05f, rgba(40, 200, 240)},  // a light blue wand
    {1404, "hand1404.igb", 0.20f, 0.08f, rgba(230, 60, 60)},   // a short red stick
    {1406, "hand1406.igb", 0.25f, 0.06f, rgba(80, 220, 80)},   // a green baton
    {1407, "hand1407.igb", 0.15f, 0.10f, rgba(240, 208, 48)},  // a yellow block
};

// The file of one model; empty when the writer fails.
std::string writeHandItemBytes(const HandItemModel& model);
// Every hand-item model; false with a message when one cannot be made.
bool writeHandItemFiles(std::vector<DiscSceneFile>& files, std::string& message);

// The song effect files: content "songfx<id>.igb" of every id in
// [kSongEffectFirstId, kSongEffectLastId] that contents.tsv lists, made as
// the fixed effect files are (kEffectCopies entries, pump infos 2i and
// 2i + 1), in the look of fixed effect (id - first) % 5.
inline constexpr int kSongEffectFirstId = 1356;
inline constexpr int kSongEffectLastId = 1402;
std::string songEffectFileName(int id);
bool writeSongEffectBytes(int id, std::string& bytes, std::string& message);

}  // namespace Gap::Sg::discgen

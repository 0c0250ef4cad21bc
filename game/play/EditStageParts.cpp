#include "game/play/EditStageParts.h"

#include "game/app/CKruEditData.h"
#include "game/app/files/CKruFile.h"
#include "game/app/save/ContentTables.h"
#include "game/stage/CharaTables.h"

namespace play::edit {

namespace {

constexpr int32_t kNoVariant = 3;

}  // namespace

void SetMainArchives() { GetKruFile().SetLoaderExtraArchive(false); }

int32_t ModuleVariant(const CKruEditData& edit, int32_t i) {
  const int32_t module = edit.GetSingerModule(i);
  if (module < 0) return kNoVariant;
  if (module < kBuiltInModules) return stage::GetSongTableValueB(module);
  const int32_t row = edit.FindExtraModule(module);
  if (row < 0) return kNoVariant;
  // A saved row may hold any word: only 0 to 2 name an extra motion file.
  const int32_t v = edit.GetChart().extraModules[row].motionVariant;
  return v >= 0 && v < kNoVariant ? v : kNoVariant;
}

}  // namespace play::edit

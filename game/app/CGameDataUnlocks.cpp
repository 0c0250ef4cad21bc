// The game data's unlock grants over its save record.
#include "game/app/CGameData.h"

bool CGameData::OpenSong(int32_t song) {
  // Only an answer of exactly 1 counts as newly opened; anything else reads as false.
  const bool opened = UnlockSong(save_, notes_, song, 1) == 1;
  // Granting a song that was already open leaves the newest song as it was.
  if (opened) newestSong_ = song;
  return opened;
}

bool CGameData::GiveModule(int32_t module) { return UnlockModule(save_, module, 1) == 1; }

bool CGameData::ListModule(int32_t module) { return OfferModule(save_, module, 1) == 1; }

bool CGameData::OpenList16(int32_t n) { return UnlockKindAll(save_, UnlockKind::kNineKind, n, 1) == 1; }

bool CGameData::OpenList24(int32_t n) { return UnlockKindAll(save_, UnlockKind::kLayoutCategories, n, 1) == 1; }

bool CGameData::OpenItemA(int32_t n) { return UnlockKindAll(save_, UnlockKind::kLayoutTypes, n, 1) == 1; }

bool CGameData::OpenItemB(int32_t n) { return UnlockKindAll(save_, UnlockKind::kRoomItems, n, 1) == 1; }

// Second room items go through their own call, not through UnlockKindAll with a kind.
bool CGameData::OpenItemC(int32_t n) { return UnlockSecondRoomItem(save_, n, 1) == 1; }

bool CGameData::OpenCollection(int32_t n) { return UnlockCollection(save_, n, 1) == 1; }

// One answer covers the whole range, so the caller cannot tell which entries were new.
bool CGameData::OpenCollectionRange(int32_t first, int32_t last) {
  return UnlockCollectionRange(save_, first, last, 1) == 1;
}

// The polled load of a sprite set by its set number through the file
// loader: the description (content n - 1) is parsed from the loader's
// buffer, then the texture (content n) is decoded into a texture.
#include <cstdio>

#include "game/app/files/CKruFile.h"
#include "game/ui/CSpriteManager.h"

namespace ui {

// Loads a set over many calls: the caller repeats LoadSpriteSet with the same arguments until it
// returns 1, which means finished, not successful; setLoad_.succeeded holds the outcome of a load
// that ran. State 0 waits for a free slot, state 1 for an idle loader, and state 2 runs
// PollSetLoad, which steps through description and texture. BeginSetLoad claims the record and
// EndSetLoad closes both outcomes. They share the single setLoad_, so one set loads at a time.
int32_t CSpriteManager::LoadSpriteSet(int32_t group, int32_t slot, int32_t setNumber) {
  if (!ValidSetSlot(group, slot)) return 1;
  switch (setLoad_.state) {
    case 0:
      setLoad_.succeeded = 1;
      if (setSlots_[group][slot] == kFreeSetSlot) setLoad_.state = 1;
      return 0;
    case 1: {
      if (!File::CKruFile::GetInstance()->IsIdle()) return 0;
      // Set number 12 asks for contents 11 and 12; set number 0 gives a description number of -1,
      // which PollSetLoad rejects.
      const int32_t index = BeginSetLoad(setNumber - 1, setNumber);
      // A refused start finishes on the next poll with the slot free.
      if (index < 0) setLoad_.succeeded = 0;
      // The slot is taken before the data arrives, so it reads as occupied during the load, and is
      // freed again below if the load fails.
      setSlots_[group][slot] = index < 0 ? kFreeSetSlot : static_cast<uint8_t>(index);
      setLoad_.state = 2;
      return 0;
    }
    default:
      if (PollSetLoad() == 0) return 0;
      setLoad_.state = 0;
      if (!setLoad_.succeeded) setSlots_[group][slot] = kFreeSetSlot;
      return 1;
  }
}

int32_t CSpriteManager::BeginSetLoad(int32_t textFileId, int32_t textureFileId) {
  // Steps: 0 means no load, 1 a request still to be made, 2 a request under way, and textStep 3 a
  // stored description.
  if (setLoad_.textStep != 0 || setLoad_.textureStep != 0) return -1;
  const int32_t index = FindFreeSetRecord();
  if (index < 0) return -1;
  ClaimSetRecord(index);
  setLoad_.textFileId = textFileId;
  setLoad_.textureFileId = textureFileId;
  setLoad_.record = index;
  setLoad_.textStep = 1;
  setLoad_.textureStep = 1;
  return index;
}

// Returns 1 for both outcomes, so PollSetLoad can hand it on as finished.
int32_t CSpriteManager::EndSetLoad(bool loaded) {
  if (!loaded) {
    setLoad_.succeeded = 0;
    File::CKruFile::GetInstance()->FreeBuffer();
    if (setLoad_.record >= 0) ReleaseSetRecord(setLoad_.record);
  }
  setLoad_.textStep = 0;
  setLoad_.textureStep = 0;
  setLoad_.record = -1;
  return 1;
}

int32_t CSpriteManager::PollSetLoad() {
  File::CKruFile* loader = File::CKruFile::GetInstance();
  const int32_t archive = loader->IsAltArchive() ? 3 : 0;
  SetLoad& load = setLoad_;
  if (load.textStep == 1 && loader->IsIdle()) {
    // Content ids are 16 bits: a negative one names no content.
    if (load.textFileId < 0) return EndSetLoad(false);
    // A request that does not return 0 leaves the step at 1 and is tried again on a later poll.
    if (loader->Request(archive, load.textFileId) == 0) load.textStep = 2;
  } else if (load.textStep == 2 && loader->IsDone()) {
    if (!loader->IsLoadOk()) return EndSetLoad(false);
    SpriteSetDescription description;
    const int32_t size = loader->GetSize();
    const SpriteSetTextResult parsed = ParseSpriteSetText(static_cast<const uint8_t*>(loader->GetData()),
                                                          size > 0 ? static_cast<size_t>(size) : 0, description);
    if (parsed != SpriteSetTextResult::kOk) {
      std::fprintf(stderr, "sprite set (content %d): %s\n", static_cast<int>(load.textFileId),
                   DescribeSpriteSetTextResult(parsed));
      return EndSetLoad(false);
    }
    StoreDescription(sets_[load.record], description);
    loader->FreeBuffer();
    load.textStep = 3;
  }
  // Not an else branch: the texture request can go out in the same poll that stored the
  // description.
  if (load.textStep == 3) {
    if (load.textureStep == 1 && loader->IsIdle()) {
      if (loader->Request(archive, load.textureFileId) == 0) load.textureStep = 2;
    } else if (load.textureStep == 2 && loader->IsDone()) {
      if (!loader->IsLoadOk()) return EndSetLoad(false);
      SpriteSetRecord& set = sets_[load.record];
      auto [attr, image] = CreateTextureFromLoad(set.name);
      // An empty texture still ends as a loaded set, whose sprites draw untextured.
      set.textureAttr = attr;
      set.image = image;
      return EndSetLoad(true);
    }
  }
  return load.textStep == 0 && load.textureStep == 0 ? 1 : 0;
}

std::pair<Gap::Core::igSmartPointer<Gap::Attrs::igTextureAttr>, Gap::Core::igSmartPointer<Gap::Gfx::igImage>>
CSpriteManager::CreateTextureFromLoad(const char* name) {
  Gap::Core::igSmartPointer<Gap::Gfx::igImage> image;
  File::CKruFile::LoadImageFromBuffer(image, File::CKruFile::GetInstance(), name);
  return {MakeTextureAttr(image.get(), name), image};
}

}  // namespace ui

// The set half of the sprite manager: set records, slot maps, loading a set
// from the bytes of its description and texture, and freeing it.
#include <cstdio>
#include <cstring>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "game/app/files/CKruFile.h"
#include "game/ui/CSpriteManager.h"

namespace ui {

using Gap::Core::igSmartPointer;

// Keeps a table of set records and, for each group and slot, one byte with the index of its record
// or kFreeSetSlot. A record is claimed, given its description, given its texture and later
// released; claim and release also keep setsInUse_ in step. LoadSpriteSetFromData runs the loading
// path in one call, and the polled load uses the same helpers. A group or slot out of range reads
// as free here, while loading and freeing turn it away.
uint8_t CSpriteManager::GetSetSlot(int32_t group, int32_t slot) const {
  return ValidSetSlot(group, slot) ? setSlots_[group][slot] : kFreeSetSlot;
}

int32_t CSpriteManager::SetOfSlot(int32_t group, int32_t slot) const { return GetSetSlot(group, slot); }

int32_t CSpriteManager::FindFreeSetRecord() const {
  for (int32_t index = 0; index < kSpriteSetRecordCount; ++index) {
    if (!sets_[index].inUse) return index;
  }
  std::fprintf(stderr, "sprite set: all %d set records are in use\n", kSpriteSetRecordCount);
  return -1;
}

void CSpriteManager::ClearSetRecord(int32_t index) {
  SpriteSetRecord& set = sets_[index];
  set.textureAttr.assign(nullptr);
  set.image.assign(nullptr);
  std::memset(set.name, 0, sizeof set.name);
  set.inUse = 0;
  set.frameCount = 0;
  std::memset(set.frames, 0, sizeof set.frames);
  set.textureWidth = 0;
  set.textureHeight = 0;
}

void CSpriteManager::ClaimSetRecord(int32_t index) {
  // Wipes whatever the record held, so frames beyond the new frameCount are zero.
  ClearSetRecord(index);
  sets_[index].inUse = 1;
  ++setsInUse_;
}

void CSpriteManager::ReleaseSetRecord(int32_t index) {
  --setsInUse_;
  // The attribute leaves spriteAttrSet_ while the record still points to it; after ClearSetRecord
  // there would be nothing left to look it up by.
  if (Gap::Attrs::igTextureAttr* attr = sets_[index].textureAttr.get(); attr && spriteAttrSet_.get()) {
    spriteAttrSet_->removeAttr(attr);
  }
  ClearSetRecord(index);
}

void CSpriteManager::StoreDescription(SpriteSetRecord& set, const SpriteSetDescription& description) {
  // A texture name of menu becomes sprite/menu; a name too long for the field is cut to fit and
  // still ends in a null.
  std::snprintf(set.name, sizeof set.name, "sprite/%s", description.textureName);
  set.frameCount = description.frameCount;
  std::memcpy(set.frames, description.frames, sizeof(SpriteFrame) * description.frameCount);
  set.textureWidth = description.textureWidth;
  set.textureHeight = description.textureHeight;
}

igSmartPointer<Gap::Attrs::igTextureAttr> CSpriteManager::MakeTextureAttr(Gap::Gfx::igImage* image, const char* name) {
  igSmartPointer<Gap::Attrs::igTextureAttr> attr;
  if (!image) {
    std::fprintf(stderr, "sprite set %s: the texture cannot be decoded; its sprites draw without a picture\n", name);
    return attr;
  }
  attr.adopt(
      Gap::Attrs::igTextureAttr::instantiateFromPool(Gap::Core::igGetMemoryPool(Gap::Core::kIGMemoryPoolHandleUser0)));
  attr->setImage(image, 0);
  attr->setMagFilter(Gap::Gfx::IG_GFX_TEXTURE_FILTER_NEAREST);
  attr->setMinFilter(Gap::Gfx::IG_GFX_TEXTURE_FILTER_NEAREST);
  attr->setWrapS(Gap::Gfx::IG_GFX_TEXTURE_WRAP_CLAMP);
  attr->setWrapT(Gap::Gfx::IG_GFX_TEXTURE_WRAP_CLAMP);
  attr->_source = Gap::Gfx::IG_GFX_TEXTURE_SOURCE_IMAGE;
  // The first apply creates and uploads the texture and gives its handle.
  if (context_) attr->apply(context_);
  // Registered here and taken out again by ReleaseSetRecord.
  if (spriteAttrSet_.get()) spriteAttrSet_->appendAttr(attr.get());
  return attr;
}

int32_t CSpriteManager::LoadSpriteSetFromData(int32_t group, int32_t slot, const uint8_t* text, size_t textSize,
                                              const uint8_t* texture, size_t textureSize, SpriteSetTextResult* why) {
  // A result of -1 with kOk left in why means the text was not to blame: the slot was unusable,
  // the texture missing or the records all taken.
  if (why) *why = SpriteSetTextResult::kOk;
  if (!ValidSetSlot(group, slot) || setSlots_[group][slot] != kFreeSetSlot) return -1;
  if (texture == nullptr) {
    std::fprintf(stderr, "sprite set: no texture\n");
    return -1;
  }
  const int32_t index = FindFreeSetRecord();
  if (index < 0) return -1;

  SpriteSetDescription description;
  const SpriteSetTextResult parsed = ParseSpriteSetText(text, text ? textSize : 0, description);
  if (why) *why = parsed;
  if (parsed != SpriteSetTextResult::kOk) {
    std::fprintf(stderr, "sprite set: %s\n", DescribeSpriteSetTextResult(parsed));
    return -1;
  }

  // Claimed only once the text has parsed, so the failures above leave no record to give back.
  ClaimSetRecord(index);
  SpriteSetRecord& set = sets_[index];
  StoreDescription(set, description);
  File::CKruFile::DecodeImage(set.image, texture, textureSize, set.name);
  // An image left empty gives an empty attribute; the set is kept and its index returned all the
  // same.
  set.textureAttr = MakeTextureAttr(set.image.get(), set.name);
  setSlots_[group][slot] = static_cast<uint8_t>(index);
  return index;
}

void CSpriteManager::FreeSpriteSet(int32_t group, int32_t slot) {
  if (!ValidSetSlot(group, slot) || setSlots_[group][slot] == kFreeSetSlot) return;
  // The slot's byte is what leads to the record, so it is overwritten only after the release.
  ReleaseSetRecord(setSlots_[group][slot]);
  setSlots_[group][slot] = kFreeSetSlot;
}

}  // namespace ui

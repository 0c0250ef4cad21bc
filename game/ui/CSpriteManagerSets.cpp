// The set half of the sprite manager: set records, slot maps, loading a set
// from the bytes of its description and texture, and freeing it.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "engine/core/io/igFile.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igRegistration.h"
#include "engine/gfx/image/igPngLoader.h"
#include "game/ui/CSpriteManager.h"

namespace ui {
namespace {

using Gap::Core::igSmartPointer;

bool ValidSlot(int32_t group, int32_t slot) {
  return group >= 0 && group < kSpriteGroupCount && slot >= 0 && slot < kSetSlotCount;
}

// PNG names are read by the engine's PNG reader; other names by the reader
// registered for their extension.
bool LoadByExtension(Gap::Gfx::igImage* image, const char* name) {
  const char* dot = Gap::Gfx::igImage::findExtension(name);
  if (dot == nullptr || strcasecmp(dot, ".png") != 0) return image->load(name);
  image->setName(name);
  auto* loader =
      Gap::Gfx::igPngLoader::instantiateFromPool(Gap::Core::igGetMemoryPool(Gap::Core::kIGMemoryPoolHandleTemporary));
  if (loader == nullptr) return false;
  const bool loaded = loader->load(name, image);
  loader->release();
  return loaded;
}

// The image in the bytes, decoded by the reader of the name's extension
// through a memory file registered under the name for the length of the
// load; null when it cannot be decoded.
igSmartPointer<Gap::Gfx::igImage> DecodeImage(const char* name, const uint8_t* bytes, size_t size) {
  igSmartPointer<Gap::Gfx::igImage> image;
  if (bytes == nullptr || size == 0) return image;
  image.adopt(Gap::Gfx::igImage::instantiateFromPool(nullptr));
  Gap::Core::igMetaObject* fileMeta = Gap::Core::igFile::getClassMeta();
  const Gap::Core::igAbstractProxy proxy = fileMeta->_abstractProxy;
  fileMeta->_abstractProxy = &Gap::Core::igProxyTo<Gap::Core::igMemoryFile>;
  // The memory file only reads the buffer.
  Gap::Core::igMemoryFile::registerMemoryFile(name, const_cast<uint8_t*>(bytes), static_cast<unsigned int>(size));
  const bool loaded = LoadByExtension(image.get(), name);
  Gap::Core::igMemoryFile::unregisterMemoryFile(name);
  fileMeta->_abstractProxy = proxy;
  if (!loaded) image.assign(nullptr);
  return image;
}

}  // namespace

uint8_t CSpriteManager::GetSetSlot(int32_t group, int32_t slot) const {
  return ValidSlot(group, slot) ? setSlots_[group][slot] : kFreeSetSlot;
}

int32_t CSpriteManager::SetOfSlot(int32_t group, int32_t slot) const { return GetSetSlot(group, slot); }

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

void CSpriteManager::MakeTexture(SpriteSetRecord& set, const uint8_t* bytes, size_t size) {
  set.image = DecodeImage(set.name, bytes, size);
  if (!set.image.get()) {
    std::fprintf(stderr, "sprite set %s: the texture cannot be decoded; its sprites draw without a picture\n",
                 set.name);
    return;
  }
  igSmartPointer<Gap::Attrs::igTextureAttr> attr;
  attr.adopt(
      Gap::Attrs::igTextureAttr::instantiateFromPool(Gap::Core::igGetMemoryPool(Gap::Core::kIGMemoryPoolHandleUser0)));
  attr->setImage(set.image.get(), 0);
  attr->setMagFilter(Gap::Gfx::IG_GFX_TEXTURE_FILTER_NEAREST);
  attr->setMinFilter(Gap::Gfx::IG_GFX_TEXTURE_FILTER_NEAREST);
  attr->setWrapS(Gap::Gfx::IG_GFX_TEXTURE_WRAP_CLAMP);
  attr->setWrapT(Gap::Gfx::IG_GFX_TEXTURE_WRAP_CLAMP);
  attr->_source = Gap::Gfx::IG_GFX_TEXTURE_SOURCE_IMAGE;
  // The first apply creates and uploads the texture and gives its handle.
  if (context_) attr->apply(context_);
  if (spriteAttrSet_.get()) spriteAttrSet_->appendAttr(attr.get());
  set.textureAttr = attr;
}

int32_t CSpriteManager::LoadSpriteSetFromData(int32_t group, int32_t slot, const uint8_t* text, size_t textSize,
                                              const uint8_t* texture, size_t textureSize, SpriteSetTextResult* why) {
  if (why) *why = SpriteSetTextResult::kOk;
  if (!ValidSlot(group, slot) || setSlots_[group][slot] != kFreeSetSlot) return -1;
  if (texture == nullptr) {
    std::fprintf(stderr, "sprite set: no texture\n");
    return -1;
  }
  int32_t index = 0;
  while (index < kSpriteSetRecordCount && sets_[index].inUse) ++index;
  if (index == kSpriteSetRecordCount) {
    std::fprintf(stderr, "sprite set: all %d set records are in use\n", kSpriteSetRecordCount);
    return -1;
  }

  SpriteSetDescription description;
  const SpriteSetTextResult parsed = ParseSpriteSetText(text, text ? textSize : 0, description);
  if (why) *why = parsed;
  if (parsed != SpriteSetTextResult::kOk) {
    std::fprintf(stderr, "sprite set: %s\n", DescribeSpriteSetTextResult(parsed));
    return -1;
  }

  SpriteSetRecord& set = sets_[index];
  ClearSetRecord(index);
  set.inUse = 1;
  std::snprintf(set.name, sizeof set.name, "sprite/%s", description.textureName);
  set.frameCount = description.frameCount;
  std::memcpy(set.frames, description.frames, sizeof(SpriteFrame) * description.frameCount);
  set.textureWidth = description.textureWidth;
  set.textureHeight = description.textureHeight;
  MakeTexture(set, texture, textureSize);
  ++setsInUse_;
  setSlots_[group][slot] = static_cast<uint8_t>(index);
  return index;
}

void CSpriteManager::FreeSpriteSet(int32_t group, int32_t slot) {
  if (!ValidSlot(group, slot) || setSlots_[group][slot] == kFreeSetSlot) return;
  const int32_t index = setSlots_[group][slot];
  --setsInUse_;
  if (Gap::Attrs::igTextureAttr* attr = sets_[index].textureAttr.get(); attr && spriteAttrSet_.get()) {
    spriteAttrSet_->removeAttr(attr);
  }
  ClearSetRecord(index);
  setSlots_[group][slot] = kFreeSetSlot;
}

}  // namespace ui

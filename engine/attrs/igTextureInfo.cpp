/*
 * Names textures and their images by key text and finds them again in a texture list. A texture's
 * key comes from createKey; an image's key is that of a listed texture using it, with a prefix in
 * front. findReference undoes this by stripping the prefix, testing the listed textures with
 * matchesKey and returning the texture or its level-0 image. exportReference publishes an object
 * under its key in a directory, and addTexture uses the lookup to avoid listing a second texture
 * under a key already found.
 */
#include "engine/attrs/igTextureInfo.h"

#include <cstring>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/core/io/igDirectory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/image/igImage.h"

namespace Gap::Attrs {

using namespace Core;

namespace {

// A key text in a block of the Temporary pool, freed when it goes.
class TextureInfoKey {
 public:
  TextureInfoKey(igTextureAttr* texture, const char* prefix) {
    igMemoryPool* temporary = igGetMemoryPool(kIGMemoryPoolHandleTemporary);
    char* key = texture ? texture->createKey(nullptr, temporary) : nullptr;
    // Without a prefix the key block itself becomes the text. Without a key the text is null,
    // which the users of this class test for.
    if (!key || !prefix) {
      text_ = key;
      return;
    }
    const size_t prefixLength = std::strlen(prefix);
    const size_t keyLength = std::strlen(key);
    // One byte more for the terminator: a prefix of 4 and a key of 20 characters take 25 bytes.
    text_ = static_cast<char*>(temporary->malloc(static_cast<unsigned int>(prefixLength + keyLength + 1)));
    if (text_) {
      std::memcpy(text_, prefix, prefixLength);
      std::memcpy(text_ + prefixLength, key, keyLength + 1);
    }
    // The joined text is a copy, so the bare key is given back even when the second block could
    // not be made.
    temporary->free(key);
  }
  ~TextureInfoKey() {
    if (text_) igGetMemoryPool(kIGMemoryPoolHandleTemporary)->free(text_);
  }
  TextureInfoKey(const TextureInfoKey&) = delete;
  TextureInfoKey& operator=(const TextureInfoKey&) = delete;

  const char* text() const { return text_; }

 private:
  char* text_ = nullptr;
};

// Element i of the list when it is a texture; lists read from files may
// hold anything.
igTextureAttr* listedTexture(igTextureList* list, int i) {
  igObject* element = list->get(i);
  return element && element->isOfType(igTextureAttr::_Meta) ? static_cast<igTextureAttr*>(element) : nullptr;
}

}  // namespace

IG_FIELDS(igTextureInfo) = {
    IG_FIELD(igObjectRefMetaField, _textureList).constructed(),
};
IG_DEFINE_META(igTextureInfo, Core::igInfo, .fields = &igTextureInfo::_fields, .libraryGuard = &igAttrsLibraryGuard)

bool igTextureInfo::exportReference(igDirectory* directory, igObject* object) {
  if (!directory || !object || !_textureList) return false;
  object->addRef();  // held while it is recorded
  bool recorded = false;
  if (object->isOfType(igTextureAttr::getClassMeta())) {
    auto* texture = static_cast<igTextureAttr*>(object);
    TextureInfoKey key(texture, nullptr);
    // A texture that is not itself in the list is accepted when its key finds a listed one, since
    // a later lookup by that key still has something to return.
    if (key.text() && (_textureList->indexOf(texture) >= 0 || findReference(key.text(), nullptr)))
      recorded = directory->addExternalInfoEntry(this, key.text(), object);
  } else if (object->isOfType(Gfx::igImage::getClassMeta())) {
    for (int i = 0; i < _textureList->getCount(); ++i) {
      igTextureAttr* texture = listedTexture(_textureList, i);
      if (!texture || texture->_image != object) continue;
      // The first listed texture with this image supplies the key; others sharing the image are
      // not tried, even when recording fails.
      TextureInfoKey key(texture, kImageKeyPrefix);
      recorded = key.text() && directory->addExternalInfoEntry(this, key.text(), object);
      break;
    }
  }
  object->release();
  return recorded;
}

igObject* igTextureInfo::findReference(const char* key, igDirectory*) {
  if (!key || !_textureList) return nullptr;
  const size_t prefixLength = std::strlen(kImageKeyPrefix);
  const bool image = std::strncmp(key, kImageKeyPrefix, prefixLength) == 0;
  const char* textureKey = image ? key + prefixLength : key;
  for (int i = 0; i < _textureList->getCount(); ++i) {
    igTextureAttr* texture = listedTexture(_textureList, i);
    if (!texture || !texture->matchesKey(textureKey)) continue;
    // This can be null, as a texture without a level-0 image still has a key to match.
    if (image) return texture->_image;
    return texture;
  }
  return nullptr;
}

int igTextureInfo::addTexture(igTextureAttr*& result, igTextureAttr* texture) {
  result = nullptr;
  TextureInfoKey key(texture, nullptr);
  if (!key.text()) return 0;
  auto* found = static_cast<igTextureAttr*>(findReference(key.text(), nullptr));
  // When the key already finds a listed texture, that one becomes the result and the given texture
  // stays out of the list.
  if (!found && _textureList) {
    _textureList->append(texture);
    found = texture;
  }
  result = found;
  // This reference is for the caller, who has to release it.
  igObject::addRefIfSet(result);
  return 0;
}

}  // namespace Gap::Attrs

// The catalogue of textures a scene file keeps in its directory. It names
// every listed texture by its key text and every listed texture's level-0
// image by "__T_IMG " and that key, so that another file can refer to a
// texture (or its image) it does not hold.
#pragma once

#include "engine/core/io/igInfo.h"

namespace Gap::Attrs {

class igTextureAttr;
class igTextureList;

class igTextureInfo : public Core::igInfo {
  IG_DECLARE_META(igTextureInfo)

 public:
  static constexpr const char* kImageKeyPrefix = "__T_IMG ";

  // A texture that is listed, or whose key matches a listed texture, is
  // recorded in the directory being written under its key; the level-0
  // image of a listed texture under "__T_IMG " and that texture's key.
  // False for anything else (nothing is recorded).
  bool exportReference(Core::igDirectory* directory, Core::igObject* object) override;
  // A key "__T_IMG " + texture key: the level-0 image of the first listed
  // texture that matches the texture key. Any other key: the first listed
  // texture that matches it. Null when none matches. The directory is not
  // used.
  Core::igObject* findReference(const char* key, Core::igDirectory* directory) override;

  // --- Virtual operation after igInfo's -----------------------------------
  // The listed texture of the same key as `texture`, or `texture` itself,
  // appended, when none is listed; `result` receives it with a reference
  // added (null for a null texture or a key that cannot be made). Answers 0.
  virtual int addTexture(igTextureAttr*& result, igTextureAttr* texture);

  // Reflected field, after igInfo's: the textures (made with the info).
  igTextureList* _textureList;
};

}  // namespace Gap::Attrs

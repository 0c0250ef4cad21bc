// Lists of the rendering context: contexts held without counting them, and
// matrix addresses.
#pragma once

#include "engine/core/object/igDataList.h"
#include "engine/core/object/igNonRefCountedObjectList.h"

namespace Gap::Gfx {

class igVisualContext;

// Holds contexts without a counted reference: a listed context dies with
// its last reference held elsewhere, and leaves every list as it dies.
class igVisualContextList : public Core::igNonRefCountedObjectList {
  IG_DECLARE_META(igVisualContextList)

 public:
  // A list is known from its construction to its release, so that a dying
  // context can be taken out of it.
  void userConstruct(bool fresh) override;
  void userRelease() override;

  Core::igMetaObject* getElementMeta() override;

  // Takes every entry of the context out of every live list.
  static void removeEverywhere(igVisualContext* context);
};

// Addresses of igMatrix44f values, 4 bytes each, neither counted nor
// followed.
class igMatrix44fPointerList : public Core::igDataList {
  IG_DECLARE_META(igMatrix44fPointerList)

 public:
  static constexpr int kElementSize = 4;

  int getElementSize() override;
  void trimMemory() override;
};

}  // namespace Gap::Gfx

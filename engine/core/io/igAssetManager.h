// Keeps a set of named assets loaded asynchronously from files: logical
// names map to loaded assets (or to placeholders while they load), pending
// requests advance through their loaders, and a pager unloads old assets
// when memory runs short. Abstract: a derived manager (the texture manager)
// makes and frees the assets' native data.
#pragma once

#include <cstdint>

#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igAssetPool;
class igStringAssetHashTable;
class igAssetPager;
class igStringRefList;
class igAssetLoaderList;
class igAssetRequestList;
class igAssetList;
class igBoolList;
class igAssetRequestPool;
class igAsset;
class igMemoryPool;

class igAssetManager : public igObject {
  IG_DECLARE_META(igAssetManager)

 public:
  // An activated manager shuts down before it goes.
  void userRelease() override;

  // --- Virtual operations after igObject's, in table order ----------------
  // 1 when the catch-all placeholder was made.
  virtual int initialize() = 0;
  virtual int shutdown() = 0;
  virtual bool requestAsset(const igStringRef& target, const igStringRef& filename, const igStringRef& logicalName,
                            igMemoryPool* pool, const igStringRef& placeholderLogicalName) = 0;
  virtual void releaseLogicalName(const igStringRef& logicalName, uint32_t hash, bool remove) = 0;
  virtual int unloadAsset(const igStringRef& filename, bool purge) = 0;

  // Reflected fields. The asset pool lies first in memory although it is
  // the eleventh field; records and field indices follow the reflected order.
  igAssetPool* _assetPool = nullptr;
  // Logical name -> asset.
  igStringAssetHashTable* _logicalNameHashTable = nullptr;
  // File name -> loaded asset.
  igStringAssetHashTable* _filenameHashTable = nullptr;
  igAssetPager* _assetPager = nullptr;
  // Lower-case extensions, parallel to `_assetLoaderList`.
  igStringRefList* _assetLoaderExtensionList = nullptr;
  igAssetLoaderList* _assetLoaderList = nullptr;
  // The pending requests.
  igAssetRequestList* _assetRequestList = nullptr;
  // Assets queued for unloading, with a purge flag each.
  igAssetList* _assetUnloadList = nullptr;
  igBoolList* _assetUnloadPurgeList = nullptr;
  // Most assets unloaded per update.
  int _unloadPerUpdateCount = 1;
  igAssetRequestPool* _assetRequestPool = nullptr;
  igStringRef _catchallPlaceholderLogicalName;
  uint32_t _catchallPlaceholderHashValue = 0;
  // The placeholder of last resort.
  igAsset* _defaultCatchallPlaceholder = nullptr;
  bool _activated = false;

 protected:
  igAssetManager() = default;
};

static_assert(sizeof(igAssetManager) == 68, "header and fifteen fields");

}  // namespace Gap::Core

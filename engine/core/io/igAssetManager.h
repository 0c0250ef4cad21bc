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
class igAssetLoader;
class igAssetRequest;
class igMetaObject;

class igAssetManager : public igObject {
  IG_DECLARE_META(igAssetManager)

 public:
  // An activated manager shuts down before it goes.
  void userRelease() override;

  // --- Virtual operations after igObject's, in table order ----------------
  // Makes the catch-all placeholder when a pager is set (answers 1; 0
  // without a pager or when no asset could be made); the manager is
  // activated either way.
  virtual int initialize();
  // Cancels every request, unloads every asset and drops the catch-all
  // placeholder; answers 1. Stops early when an update changes nothing (an
  // asset a user still holds, a read that never settles). Unloads at least
  // one asset per update whatever `_unloadPerUpdateCount` says.
  virtual int shutdown();
  // Points the logical name at the file's asset: at once when the file is
  // loaded, else at the placeholder until a new or joined request finishes.
  // False when no loader takes the file's extension or its loader fails at
  // once (the name stays on its placeholder).
  virtual bool requestAsset(const igStringRef& target, const igStringRef& filename, const igStringRef& logicalName,
                            igMemoryPool* pool, const igStringRef& placeholderLogicalName);
  // A pending request lets go of the name (its read is cancelled when no
  // name waits any more); otherwise the name is detached from its asset,
  // and taken out of the table with `remove`.
  virtual void releaseLogicalName(const igStringRef& logicalName, uint32_t hash, bool remove);
  // Cancels a pending request of the file, or queues the loaded file's
  // asset for unloading with the purge flag; answers 1.
  virtual int unloadAsset(const igStringRef& filename, bool purge);
  // Advances every pending request by its state (a read that fails or ends
  // short fails its request) and unloads at most `_unloadPerUpdateCount`
  // queued assets; called once per frame.
  virtual void update();
  // Gives the catch-all placeholder its data.
  virtual void preparePlaceholder(igAsset* asset) = 0;
  // Frees an asset's native data.
  virtual void releaseAssetData(igAsset* asset) = 0;
  // The class of the manager's assets (igAsset or derived).
  virtual igMetaObject* getAssetMeta() = 0;
  // Detaches the asset's logical names (out of the table with purge, else
  // onto its placeholder) and frees it unless a user still holds it;
  // answers true.
  virtual bool processUnload(igAsset* asset, bool purge);
  // Room in the request's pool: the loader takes its memory. Otherwise the
  // pager is asked to make room (kWaitingForPaging); the request fails when
  // it cannot.
  virtual void serviceWaitingForMemory(igAssetRequest* request);
  // Room now: the loader takes its memory. Still no room once everything
  // queued is unloaded: the pager is asked again (kWaitingForMemory).
  virtual void serviceWaitingForPaging(igAssetRequest* request);

  // --- Set-up ---------------------------------------------------------------
  // The logical-name table gets n empty buckets.
  void setLogicalNameBucketCount(int n);
  // The file-name table gets n empty buckets, the request and unload lists
  // room for n, and the pools n requests and n assets of getAssetMeta's
  // class.
  void setCapacity(int n);
  // Registers the loader for the extension (any letter case), replacing the
  // loader registered for it before.
  void registerLoader(igAssetLoader* loader, const igStringRef& extension);
  void unregisterLoader(igAssetLoader* loader);
  bool isLoaderRegistered(igAssetLoader* loader) const;
  // The loader of the extension (any letter case), or null.
  igAssetLoader* findLoader(const igStringRef& extension) const;

  // --- Queries and steps ----------------------------------------------------
  // The first pending request waiting for the name, or null.
  igAssetRequest* findRequestByLogicalName(const igStringRef& logicalName) const;
  // No loaded file, no pending request and nothing queued for unloading.
  bool isIdle() const;
  // Runs the loader's post-processing of the asset and acts on the state it
  // answers; that state.
  int advanceRequest(igAsset* asset, igAssetRequest* request);
  // Takes the request off the pending list and gives it back to its pool.
  void finishRequest(igAssetRequest* request);
  // The asset the name points at (the catch-all placeholder when none),
  // touched. With `remove` the name leaves the table and that asset's names;
  // without, and unless the asset is a permanent placeholder, the name
  // points at the asset's placeholder.
  igAsset* detachLogicalName(const igStringRef& logicalName, uint32_t hash, bool remove);
  // Takes one key (and the reference its asset holds) out of the table;
  // false when absent.
  bool removeFromTable(igStringAssetHashTable* table, const igStringRef& key, uint32_t hash);
  // Cancels every pending request and queues every loaded asset for
  // unloading with purge.
  void cancelAll();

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

 private:
  // One more access: the count goes up, the timestamp to the core timer's.
  static void touch(igAsset* asset);
  // Points the name at the asset, leaving the usage list of the asset it
  // pointed at before.
  void pointLogicalName(const igStringRef& logicalName, uint32_t hash, igAsset* asset);
  // Points the name at the placeholder asset of the placeholder name (the
  // catch-all placeholder when none), touched.
  void pointAtPlaceholder(const igStringRef& logicalName, uint32_t hash, const igStringRef& placeholderLogicalName,
                          uint32_t placeholderHash);
  // The class the asset pool grows with.
  igMetaObject* assetMeta();
  // The pending request of the file that has not ended (a cancelled one
  // waiting for its read to settle has), or null.
  igAssetRequest* findLiveRequest(const igStringRef& filename) const;
  // Cancels the request's read in the core's file context, if it has one.
  static void cancelRead(igAssetRequest* request);
  // Acquires memory for a request whose pool has room.
  void acquireMemory(igAssetRequest* request);
  // Ends a cancelled or failed request: the loader lets go, an attached
  // asset goes back to the pool, the request to its own.
  void closeFailedRequest(igAssetRequest* request);
};

static_assert(sizeof(igAssetManager) == 68, "header and fifteen fields");

}  // namespace Gap::Core

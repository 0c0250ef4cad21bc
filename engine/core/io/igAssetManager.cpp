/*
 * Loads files into shared assets in the background and lets users reach them by logical name, with
 * a placeholder standing in until the data is ready. requestAsset answers from the loaded files or
 * from a read already running, and otherwise starts a request that update advances step by step
 * through its loader. Two tables carry the shared state: logical names to the asset that stands
 * for them now, and file names to loaded assets. unloadAsset only queues; update unloads a few
 * assets per call. Setting a table size empties that table, so it comes before the first request.
 */
#include "engine/core/io/igAssetManager.h"

#include <cstring>
#include <vector>

#include "engine/core/io/igAsset.h"
#include "engine/core/io/igAssetList.h"
#include "engine/core/io/igAssetLoader.h"
#include "engine/core/io/igAssetLoaderList.h"
#include "engine/core/io/igAssetPager.h"
#include "engine/core/io/igAssetPool.h"
#include "engine/core/io/igAssetRequestList.h"
#include "engine/core/io/igAssetRequestPool.h"
#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igInitializeCore.h"
#include "engine/core/services/igStringAssetHashTable.h"
#include "engine/core/services/igStringHashBucket.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/core/services/igTimer.h"

namespace Gap::Core {

// The tables, lists and pools marked constructed are used below without a null test. `_assetPager`
// is optional and tested at each use: without it nothing is paged out and initialize makes no
// catch-all placeholder.
IG_FIELDS(igAssetManager) = {
    IG_FIELD(igObjectRefMetaField, _logicalNameHashTable).constructed(),
    IG_FIELD(igObjectRefMetaField, _filenameHashTable).constructed(),
    IG_FIELD(igObjectRefMetaField, _assetPager),
    IG_FIELD(igObjectRefMetaField, _assetLoaderExtensionList).constructed(),
    IG_FIELD(igObjectRefMetaField, _assetLoaderList).constructed(),
    IG_FIELD(igObjectRefMetaField, _assetRequestList).constructed(),
    IG_FIELD(igObjectRefMetaField, _assetUnloadList).constructed(),
    IG_FIELD(igObjectRefMetaField, _assetUnloadPurgeList).constructed(),
    IG_FIELD(igIntMetaField, _unloadPerUpdateCount).value(1),
    IG_FIELD(igObjectRefMetaField, _assetRequestPool).constructed(),
    IG_FIELD(igObjectRefMetaField, _assetPool).constructed(),
    IG_FIELD(igStringMetaField, _catchallPlaceholderLogicalName),
    IG_FIELD(igUnsignedIntMetaField, _catchallPlaceholderHashValue),
    IG_FIELD(igObjectRefMetaField, _defaultCatchallPlaceholder),
    IG_FIELD(igBoolMetaField, _activated),
};

IG_DEFINE_META(igAssetManager, igObject, .abstract = true, .fields = &igAssetManager::_fields,
               .libraryGuard = &igCoreLibraryGuard)

namespace {

using State = igAssetRequest::State;

// initialize itself adds no table entry for this name; when a lookup of it finds nothing,
// pointAtPlaceholder falls back to `_defaultCatchallPlaceholder`.
constexpr const char* kCatchallPlaceholderName = "defaultCatchallPlaceholder";

// Stores the object in a counted reference member: the new one retained
// before the old one is released.
template <class T>
void assignCountedMember(T*& member, T* value) {
  // The order matters when the member already holds this object: with a count of 1, releasing
  // first would destroy it before it is stored again.
  igObject::addRefIfSet(value);
  igObject* old = member;
  member = value;
  igObject::releaseIfSet(old);
}

// A string table gets n empty buckets, dropping what it held.
void sizeAssetTable(igStringAssetHashTable* table, int n) {
  if (n < 0) n = 0;
  table->removeAll();
  table->clear();
  // removeFromTable divides a hash by the capacity and gives up on a bucket index at or past the
  // count, so both are set to the same n.
  table->setCapacity(n, 4);
  table->setCount(n);
  // A null bucket is an empty one to removeFromTable and cancelAll.
  table->fill(nullptr);
}

// Null when the key is absent. The hash has to be the one the entry was inserted under,
// igHashStringRef of the key.
igAsset* findAsset(const igStringAssetHashTable* table, const igStringRef& key, uint32_t hash) {
  igObject* value = nullptr;
  return table->find(key, hash, value) ? static_cast<igAsset*>(value) : nullptr;
}

// Adds the name at its sorted place unless present.
void addSortedName(igStringRefList* names, const igStringRef& name) {
  const int index = names->findSortedInsertIndex(name);
  // An index equal to the count means the name sorts behind the others, so there is no entry to
  // compare it with.
  if (index < names->getCount() && names->get(index) == name) return;
  names->insert(index, name);
}

// The request's pool has the memory the request needs free.
bool poolHasRoomFor(const igAssetRequest* request) {
  igMemoryPool* pool = request->_assetMemoryPool;
  // No pool counts as 0 bytes free: a request that needs 0 bytes passes, one that needs 1 does
  // not.
  return (pool ? pool->getAvailable() : 0) >= request->_requiredNativeMemorySize;
}

// A request in one of these states takes no further names for its file, and losing its last name
// does not cancel it again.
bool isEndState(int state) {
  return state == igAssetRequest::kFinished || state == igAssetRequest::kCancelled || state == igAssetRequest::kError;
}

}  // namespace

// shutdown works through this object's tables, lists and pools, so it has to run before the base
// release.
void igAssetManager::userRelease() {
  if (_activated) shutdown();
  igObject::userRelease();
}

// --- Set-up -----------------------------------------------------------------

void igAssetManager::setLogicalNameBucketCount(int n) { sizeAssetTable(_logicalNameHashTable, n); }

// The file-name table is rebuilt empty with n buckets, while lists and pools only grow: 64
// followed by 16 leaves 16 buckets but room for 64 requests.
void igAssetManager::setCapacity(int n) {
  if (n < 0) n = 0;
  sizeAssetTable(_filenameHashTable, n);
  if (_assetRequestList->getCapacity() < n) _assetRequestList->setCapacity(n, 4);
  if (_assetUnloadList->getCapacity() < n) _assetUnloadList->setCapacity(n, 4);
  if (_assetRequestPool->getCount() < n) _assetRequestPool->resize(n, igAssetRequest::getClassMeta());
  if (_assetPool->getCount() < n) _assetPool->resize(n, assetMeta());
}

void igAssetManager::registerLoader(igAssetLoader* loader, const igStringRef& extension) {
  if (!loader) return;
  igStringRef lower;
  // Extensions are stored and looked up in lower case, so "PNG" and "png" lead to the same loader.
  igMakeLowerCaseName(lower, extension);
  if (igAssetLoader* previous = findLoader(lower)) unregisterLoader(previous);
  // Any result but 0 stops before the loader list grows, so that extension i keeps belonging to
  // loader i.
  if (_assetLoaderExtensionList->append(lower) != 0) return;
  _assetLoaderList->append(loader);
  // Set before the hook runs, so that onRegister can already reach the manager.
  loader->_assetManager = this;
  loader->onRegister();
}

bool igAssetManager::isLoaderRegistered(igAssetLoader* loader) const {
  return loader && _assetLoaderList->indexOf(loader) >= 0;
}

void igAssetManager::unregisterLoader(igAssetLoader* loader) {
  if (!isLoaderRegistered(loader)) return;
  const int index = _assetLoaderList->indexOf(loader);
  // The hook runs while the loader still knows its manager. The loader list lets go last, since
  // its reference may be the only one keeping the loader alive.
  loader->onUnregister();
  loader->_assetManager = nullptr;
  // The extension sits at the loader's own index; leaving it behind would pair the later loaders
  // with the wrong extensions.
  if (index < _assetLoaderExtensionList->getCount())
    _assetLoaderExtensionList->remove(_assetLoaderExtensionList->get(index), index);
  _assetLoaderList->removeRange(index, 1);
}

igAssetLoader* igAssetManager::findLoader(const igStringRef& extension) const {
  igStringRef lower;
  igMakeLowerCaseName(lower, extension);
  const int index = _assetLoaderExtensionList->find(lower);
  return index >= 0 && index < _assetLoaderList->getCount() ? static_cast<igAssetLoader*>(_assetLoaderList->get(index))
                                                            : nullptr;
}

int igAssetManager::initialize() {
  int made = 0;
  // The catch-all placeholder is made only with a pager. The manager counts as activated either
  // way, and the result tells whether one was made: 1 or 0.
  if (_assetPager) {
    _assetRequestPool->_resetMode = true;
    _assetPool->_resetMode = true;
    _catchallPlaceholderLogicalName = igPooledString(kCatchallPlaceholderName);
    _catchallPlaceholderHashValue = igHashStringRef(_catchallPlaceholderLogicalName);
    if (auto* asset = static_cast<igAsset*>(_assetPool->acquire(assetMeta()))) {
      asset->_filename = _catchallPlaceholderLogicalName;
      asset->_placeholderLogicalName = _catchallPlaceholderLogicalName;
      asset->_placeholderHashValue = _catchallPlaceholderHashValue;
      assignCountedMember(asset->_assetMemoryPool, getMemoryPool());
      preparePlaceholder(asset);
      // With this bit detachLogicalName leaves names where they are: a name on this asset has
      // already reached its last resort.
      asset->_accessCount |= igAsset::kPermanentPlaceholder;
      assignCountedMember(_defaultCatchallPlaceholder, asset);
      made = 1;
    }
  }
  _activated = true;
  return made;
}

// --- Queries ----------------------------------------------------------------

igAssetRequest* igAssetManager::findRequestByLogicalName(const igStringRef& logicalName) const {
  // A linear search that also sees cancelled and failed requests until update has closed them.
  for (int i = 0; i < _assetRequestList->getCount(); ++i) {
    auto* request = static_cast<igAssetRequest*>(_assetRequestList->get(i));
    if (request->_logicalNameList->find(logicalName) >= 0) return request;
  }
  return nullptr;
}

// Logical names are not counted here: they may still point at placeholders after the last file is
// unloaded.
bool igAssetManager::isIdle() const {
  return _filenameHashTable->getHashItemCount() == 0 && _assetRequestList->getCount() == 0 &&
         _assetUnloadList->getCount() == 0;
}

// --- Names ------------------------------------------------------------------

void igAssetManager::touch(igAsset* asset) {
  if (!asset) return;
  // The count stays clear of the permanent-placeholder bit.
  const uint32_t permanent = asset->_accessCount & igAsset::kPermanentPlaceholder;
  // 0x80000005 becomes 0x80000006. A plain count of 0x7FFFFFFF wraps to 0 instead of running into
  // the permanent bit.
  asset->_accessCount = permanent | ((asset->_accessCount + 1) & ~igAsset::kPermanentPlaceholder);
  // Nanoseconds become milliseconds; without a core timer the old stamp stays.
  if (igTimer* timer = igGetCoreTimer())
    asset->_lastAccessTimestamp = static_cast<int>(timer->getElapsedTime() / 1000000);
}

// Moves a name between assets, keeping the table and both name lists in step. The name leaves the
// old list before it joins the new one, because both may belong to the same asset and the other
// order would then lose it. Without an asset the name keeps what it pointed at.
void igAssetManager::pointLogicalName(const igStringRef& logicalName, uint32_t hash, igAsset* asset) {
  if (!asset) return;
  if (igAsset* current = findAsset(_logicalNameHashTable, logicalName, hash))
    current->_logicalNameUsageList->remove(logicalName);
  _logicalNameHashTable->insert(logicalName, asset, hash);
  addSortedName(asset->_logicalNameUsageList, logicalName);
}

bool igAssetManager::removeFromTable(igStringAssetHashTable* table, const igStringRef& key, uint32_t hash) {
  const int capacity = table->getCapacity();
  if (capacity <= 0) return false;
  // The bucket is the hash modulo the capacity: hash 10 in 4 buckets gives bucket 2.
  const int index = static_cast<int>(hash % static_cast<uint32_t>(capacity));
  if (index >= table->getCount()) return false;
  auto* bucket = static_cast<igStringHashBucket*>(table->get(index));
  if (!bucket || !bucket->_keyList) return false;
  const int at = bucket->_keyList->find(key);
  if (at < 0 || at >= bucket->getCount()) return false;
  // The bucket holds the object as a plain value, so the table's reference is released by hand,
  // and only after the last use of the key, which may be a member of that very object.
  igObject* value = reinterpret_cast<igObject*>(bucket->getValue(at));
  bucket->removeAtSized(at, 4);
  bucket->_keyList->remove(key, at);
  // isIdle reads this count; an entry removed without it would keep the manager from ever looking
  // idle.
  --table->_hashItemCount;
  value->release();
  return true;
}

// Takes a name off its asset and returns that asset, or the catch-all for an unknown name. With
// `remove` the table entry disappears; without it the name is redirected to a placeholder.
igAsset* igAssetManager::detachLogicalName(const igStringRef& logicalName, uint32_t hash, bool remove) {
  igAsset* asset = findAsset(_logicalNameHashTable, logicalName, hash);
  if (!asset) asset = _defaultCatchallPlaceholder;
  touch(asset);
  if (!asset) return nullptr;
  if (remove) {
    // The name leaves the asset's names too, so that a later unload of a
    // still-held asset cannot detach a name that points elsewhere by then.
    if (removeFromTable(_logicalNameHashTable, logicalName, hash)) asset->_logicalNameUsageList->remove(logicalName);
    return asset;
  }
  // A name on a permanent placeholder stays put. An unknown name leaves here as well once the
  // catch-all was taken for it, so it gains no table entry.
  if (asset->_accessCount & igAsset::kPermanentPlaceholder) return asset;
  // A null and an empty placeholder name both mean that the asset has none of its own.
  const bool own = asset->_placeholderLogicalName.getString() && *asset->_placeholderLogicalName.getString();
  const igStringRef& name = own ? asset->_placeholderLogicalName : _catchallPlaceholderLogicalName;
  const uint32_t nameHash = own ? asset->_placeholderHashValue : _catchallPlaceholderHashValue;
  pointAtPlaceholder(logicalName, hash, name, nameHash);
  return asset;
}

void igAssetManager::pointAtPlaceholder(const igStringRef& logicalName, uint32_t hash,
                                        const igStringRef& placeholderLogicalName, uint32_t placeholderHash) {
  // The placeholder is looked up as a logical name itself, so it yields whatever that name points
  // at now. Without a catch-all there may be nothing to point at; both calls below then do
  // nothing.
  igAsset* placeholder = findAsset(_logicalNameHashTable, placeholderLogicalName, placeholderHash);
  if (!placeholder) placeholder = _defaultCatchallPlaceholder;
  touch(placeholder);
  pointLogicalName(logicalName, hash, placeholder);
}

void igAssetManager::releaseLogicalName(const igStringRef& logicalName, uint32_t hash, bool remove) {
  if (igAssetRequest* request = findRequestByLogicalName(logicalName)) {
    // Only this name lets go: the read goes on for the others waiting.
    request->_logicalNameList->remove(logicalName);
    // With the last name gone nobody waits for the file. The request stays in the list until
    // update finds its descriptor settled.
    if (request->_logicalNameList->getCount() == 0 && !isEndState(request->_state)) {
      cancelRead(request);
      request->_state = igAssetRequest::kCancelled;
    }
    return;
  }
  if (igAsset* asset = detachLogicalName(logicalName, hash, remove)) asset->_logicalNameUsageList->remove(logicalName);
}

// --- Requests ---------------------------------------------------------------

igMetaObject* igAssetManager::assetMeta() {
  // A null answer from getAssetMeta falls back to plain igAsset.
  igMetaObject* meta = getAssetMeta();
  return meta ? meta : igAsset::getClassMeta();
}

// Ended requests are skipped: a cancelled read of the same file must not be joined, so
// requestAsset starts a new one beside it.
igAssetRequest* igAssetManager::findLiveRequest(const igStringRef& filename) const {
  for (int i = 0; i < _assetRequestList->getCount(); ++i) {
    auto* request = static_cast<igAssetRequest*>(_assetRequestList->get(i));
    if (request->_filename == filename && !isEndState(request->_state)) return request;
  }
  return nullptr;
}

// The descriptor may settle only later, which is why update waits for it before it closes a
// cancelled request.
void igAssetManager::cancelRead(igAssetRequest* request) {
  if (!request->_fileDescriptor) return;
  if (igFileContext* context = igFileContext::getFileContext()) context->cancel(request->_fileDescriptor);
}

// True means the name has the asset or waits on a request for it. False means no request was
// started, though the name may already have been moved to a placeholder.
bool igAssetManager::requestAsset(const igStringRef& target, const igStringRef& filename,
                                  const igStringRef& logicalName, igMemoryPool* pool,
                                  const igStringRef& placeholderLogicalName) {
  const uint32_t nameHash = igHashStringRef(logicalName);
  if (igAsset* loaded = findAsset(_filenameHashTable, filename, igHashStringRef(filename))) {
    pointLogicalName(logicalName, nameHash, loaded);
    return true;
  }
  // A file already on its way only gains a name; the target, pool and placeholder given with the
  // first request stay in force.
  if (igAssetRequest* request = findLiveRequest(filename)) {
    request->_logicalNameList->appendUnique(logicalName);
    return true;
  }
  // An older request gives the name up; otherwise its finish would point the name back at the
  // older file.
  if (igAssetRequest* other = findRequestByLogicalName(logicalName)) {
    other->_logicalNameList->remove(logicalName);
    // A read nobody waits for any more ends as cancelled once it settles.
    if (other->_logicalNameList->getCount() == 0 && other->_fileDescriptor && !isEndState(other->_state)) {
      cancelRead(other);
      other->_state = igAssetRequest::kCancelled;
    }
  }
  // The name stays on the placeholder until advanceRequest publishes the asset, and keeps it if
  // the request fails.
  pointAtPlaceholder(logicalName, nameHash, placeholderLogicalName, igHashStringRef(placeholderLogicalName));

  const char* text = filename.getString();
  // The text after the last dot picks the loader: "a.b.png" gives "png". A name without a dot has
  // none.
  const char* dot = text ? std::strrchr(text, '.') : nullptr;
  igAssetLoader* loader = dot ? findLoader(igPooledString(dot + 1)) : nullptr;
  if (!loader) return false;

  auto* request = static_cast<igAssetRequest*>(_assetRequestPool->acquire(igAssetRequest::getClassMeta()));
  if (!request) return false;
  request->_logicalNameList->appendUnique(logicalName);
  assignCountedMember(request->_loader, loader);
  request->_filename = filename;
  assignCountedMember(request->_assetMemoryPool, pool);
  request->_placeholderLogicalName = placeholderLogicalName;
  request->_target = target;
  // The request is filled in before the loader sees it, since beginRequest works from its file
  // name and target. It joins the list only after a good start, so update never meets one that
  // failed here.
  request->_state = loader->beginRequest(request);
  if (request->_state == igAssetRequest::kError) {
    _assetRequestPool->release(request);
    return false;
  }
  _assetRequestList->append(request);
  return true;
}

// Runs one loader step and acts on its answer: the asset is attached to the request, published
// under its names or given back to the pool.
int igAssetManager::advanceRequest(igAsset* asset, igAssetRequest* request) {
  const int state = request->_loader->postProcess(asset, request);
  request->_state = state;
  switch (state) {
    case igAssetRequest::kWaitingForMemory:
      // Done on the first such answer only: the asset stays with the request, and the loader can
      // let go of its file descriptor now that the read is over.
      if (!request->_asset) {
        assignCountedMember(request->_asset, asset);
        request->_loader->closeRequest(igAssetRequest::kWaitingForMemory, request);
      }
      break;
    case igAssetRequest::kFinished: {
      igStringRefList* names = request->_logicalNameList;
      // The waiting names move from their placeholders to the asset; the file name is entered
      // after them, so that later requests are answered without a read.
      for (int i = 0; i < names->getCount(); ++i) {
        const igStringRef name = names->get(i);
        pointLogicalName(name, igHashStringRef(name), asset);
      }
      _filenameHashTable->insert(asset->_filename, asset, igHashStringRef(asset->_filename));
      if (_assetPager) _assetPager->addAsset(asset);
      request->_loader->closeRequest(igAssetRequest::kFinished, request);
      finishRequest(request);
      break;
    }
    case igAssetRequest::kCancelled:
    case igAssetRequest::kError:
      // The asset is given back here and not through closeFailedRequest, because it may not be
      // attached to the request yet.
      _assetPool->release(asset);
      request->_loader->closeRequest(static_cast<State>(state), request);
      finishRequest(request);
      break;
    default:
      // Later steps receive the asset: one taken for this request is never
      // left without an owner.
      if (!request->_asset) assignCountedMember(request->_asset, asset);
      break;
  }
  return state;
}

void igAssetManager::finishRequest(igAssetRequest* request) {
  igFileDescriptor* descriptor = request->_fileDescriptor;
  // The callers have already run closeRequest, so a loader must bear this second call for the same
  // request.
  if (descriptor && descriptor->_state == igFileDescriptor::kClosed)
    request->_loader->closeRequest(static_cast<State>(request->_state), request);
  const int index = _assetRequestList->indexOf(request);
  // The pool's reference keeps the request while it leaves the list.
  _assetRequestPool->release(request);
  if (index >= 0) _assetRequestList->removeRange(index, 1);
}

void igAssetManager::closeFailedRequest(igAssetRequest* request) {
  // The caller has set an end state by now; the loader frees its read buffer only at those.
  request->_loader->closeRequest(static_cast<State>(request->_state), request);
  if (request->_asset) _assetPool->release(request->_asset);
  finishRequest(request);
}

void igAssetManager::acquireMemory(igAssetRequest* request) {
  const State state = request->_loader->acquireMemory(request);
  // A loader that fails ends the request, whether or not it set the state.
  if (state == igAssetRequest::kError) cancelRead(request);
  request->_state = state;
}

void igAssetManager::serviceWaitingForMemory(igAssetRequest* request) {
  // With 100 bytes needed and 60 free, the pager is asked to make room and the request waits. If
  // it can't, the request fails and a later update closes it.
  if (poolHasRoomFor(request)) {
    acquireMemory(request);
    return;
  }
  if (_assetPager && _assetPager->pageOut(request)) {
    request->_state = igAssetRequest::kWaitingForPaging;
    return;
  }
  cancelRead(request);
  request->_state = igAssetRequest::kError;
}

void igAssetManager::serviceWaitingForPaging(igAssetRequest* request) {
  if (poolHasRoomFor(request)) {
    acquireMemory(request);
    return;
  }
  // What the pager queued is unloaded and still not enough is free: ask it
  // again.
  if (_assetUnloadList->getCount() == 0) request->_state = igAssetRequest::kWaitingForMemory;
}

// Requests move one step each before the queued unloads run, so memory freed in this call is seen
// by waiting requests in the next one.
void igAssetManager::update() {
  // Backwards, because a finished request leaves the list and the indices below it must stay
  // valid.
  for (int i = _assetRequestList->getCount() - 1; i >= 0; --i) {
    // A step may shorten the list by more than its own entry; an index past the end is skipped.
    if (i >= _assetRequestList->getCount()) continue;
    auto* request = static_cast<igAssetRequest*>(_assetRequestList->get(i));
    igFileDescriptor* descriptor = request->_fileDescriptor;
    switch (request->_state) {
      case igAssetRequest::kWaitingForMemory:
        serviceWaitingForMemory(request);
        break;
      case igAssetRequest::kWaitingForPaging:
        serviceWaitingForPaging(request);
        break;
      case igAssetRequest::kReading: {
        // A read that failed, ended short or has no descriptor ends the
        // request as failed, so that the loader lets go of its buffer.
        if (!descriptor || descriptor->_state == igFileDescriptor::kError ||
            (descriptor->_state == igFileDescriptor::kReady && descriptor->_status == igFileDescriptor::kPartial)) {
          request->_state = igAssetRequest::kError;
          closeFailedRequest(request);
          break;
        }
        // Anything else is a read still under way, looked at again in the next update.
        if (descriptor->_state != igFileDescriptor::kReady || descriptor->_status != igFileDescriptor::kComplete) break;
        auto* asset = static_cast<igAsset*>(_assetPool->acquire(assetMeta()));
        if (!asset) {
          request->_state = igAssetRequest::kError;
          closeFailedRequest(request);
          break;
        }
        // advanceRequest enters the asset in the file-name table under this name, the
        // descriptor's.
        asset->_filename = descriptor->_filename;
        assignCountedMember(asset->_assetMemoryPool, request->_assetMemoryPool);
        asset->_placeholderLogicalName = request->_placeholderLogicalName;
        // Kept beside the name so that detachLogicalName need not hash it again; it is read only
        // when the name is not empty.
        asset->_placeholderHashValue =
            request->_placeholderLogicalName.getString() ? igHashStringRef(request->_placeholderLogicalName) : 0;
        advanceRequest(asset, request);
        break;
      }
      case igAssetRequest::kPostProcessing:
        // This state relies on an asset attached by an earlier step; without one the request can
        // only fail.
        if (request->_asset) {
          advanceRequest(request->_asset, request);
        } else {
          request->_state = igAssetRequest::kError;
          closeFailedRequest(request);
        }
        break;
      case igAssetRequest::kCancelled:
      case igAssetRequest::kError:
        // A read in progress may still write into the loader's buffer, which closing would free,
        // so the request waits until its descriptor has settled.
        if (!descriptor || descriptor->_state == igFileDescriptor::kReady ||
            descriptor->_state == igFileDescriptor::kError)
          closeFailedRequest(request);
        break;
      default:
        break;
    }
  }
  // With a count of 2 and 5 assets queued, entries 1 and 0 are handled, the two queued longest. A
  // count of 0 or below handles none.
  int n = _unloadPerUpdateCount < _assetUnloadList->getCount() ? _unloadPerUpdateCount : _assetUnloadList->getCount();
  for (int k = n - 1; k >= 0; --k) {
    auto* asset = static_cast<igAsset*>(_assetUnloadList->get(k));
    // An entry without a flag counts as not purged.
    const bool purge =
        k < _assetUnloadPurgeList->getCount() && static_cast<const bool*>(_assetUnloadPurgeList->getData())[k];
    if (!processUnload(asset, purge)) continue;
    // Asset and flag leave at the same index, or the later flags would apply to the wrong assets.
    _assetUnloadList->removeRange(k, 1);
    if (k < _assetUnloadPurgeList->getCount()) _assetUnloadPurgeList->removeAtSized(k, igBoolList::kElementSize);
  }
}

// --- Unloading --------------------------------------------------------------

int igAssetManager::unloadAsset(const igStringRef& filename, bool purge) {
  // A file still loading has no asset to queue; its request is cancelled and update closes it.
  if (igAssetRequest* request = findLiveRequest(filename)) {
    cancelRead(request);
    request->_state = igAssetRequest::kCancelled;
    return 1;
  }
  igAsset* asset = findAsset(_filenameHashTable, filename, igHashStringRef(filename));
  if (!asset) return 1;
  // An asset queued again keeps its one entry, and the purge flag of the later call replaces the
  // earlier one.
  int index = _assetUnloadList->indexOf(asset);
  if (index < 0) {
    index = _assetUnloadList->getCount();
    _assetUnloadList->append(asset);
  }
  const int count = _assetUnloadList->getCount();
  // The flag list may be shorter than the unload list; the gap is filled with false before this
  // asset's own flag is set.
  if (_assetUnloadPurgeList->getCount() < count) {
    const int old = _assetUnloadPurgeList->getCount();
    if (_assetUnloadPurgeList->setCountAndGrow(count, igBoolList::kElementSize) != 0) return 1;
    for (int i = old; i < count; ++i) static_cast<bool*>(_assetUnloadPurgeList->getData())[i] = false;
  }
  static_cast<bool*>(_assetUnloadPurgeList->getData())[index] = purge;
  return 1;
}

bool igAssetManager::processUnload(igAsset* asset, bool purge) {
  if (_assetPager) _assetPager->removeAsset(asset);
  // Detaching changes the asset's names: walk a copy of them.
  std::vector<igStringRef> names;
  for (int i = 0; i < asset->_logicalNameUsageList->getCount(); ++i)
    names.push_back(asset->_logicalNameUsageList->get(i));
  // Purging drops the names from the table; otherwise they fall back to placeholders and stay
  // usable.
  for (const igStringRef& name : names) detachLogicalName(name, igHashStringRef(name), purge);
  // Held only by the asset pool, the unload list and the file-name table.
  if (asset->getRefCount() == 3) {
    // The unload list's reference keeps the asset alive through these calls; update drops it
    // afterwards.
    removeFromTable(_filenameHashTable, asset->_filename, igHashStringRef(asset->_filename));
    releaseAssetData(asset);
    _assetPool->release(asset);
  }
  // The entry is finished even when a user still holds the asset, making the count 4 or more: its
  // data and file-name entry then stay, and a later requestAsset finds it again.
  return true;
}

void igAssetManager::cancelAll() {
  // Requests come first: unloadAsset below would otherwise meet a live request for the same file
  // and leave the asset unqueued.
  for (int i = 0; i < _assetRequestList->getCount(); ++i) {
    auto* request = static_cast<igAssetRequest*>(_assetRequestList->get(i));
    cancelRead(request);
    request->_state = igAssetRequest::kCancelled;
  }
  // unloadAsset only queues, so the table does not change while it is walked.
  for (int b = 0; b < _filenameHashTable->getCount(); ++b) {
    auto* bucket = static_cast<igStringHashBucket*>(_filenameHashTable->get(b));
    if (!bucket || !bucket->_keyList) continue;
    for (int k = 0; k < bucket->getCount() && k < bucket->_keyList->getCount(); ++k)
      unloadAsset(bucket->_keyList->get(k), true);
  }
}

int igAssetManager::shutdown() {
  // This only marks requests and queues assets; the reads have to settle and updates have to run
  // before anything is released.
  cancelAll();
  if (igFileContext* context = igFileContext::getFileContext()) {
    context->finishAll();
    for (int i = 0; i < _assetRequestList->getCount(); ++i)
      if (auto* request = static_cast<igAssetRequest*>(_assetRequestList->get(i)); request->_fileDescriptor)
        context->finishFor(request->_fileDescriptor);
  }
  // A count of 0 or below unloads nothing per update: shutdown unloads one
  // per update all the same, and gives the count back afterwards.
  const int unloadPerUpdateCount = _unloadPerUpdateCount;
  if (_unloadPerUpdateCount < 1) _unloadPerUpdateCount = 1;
  // An update that changes nothing would change nothing again: a user still
  // holds an asset, or a read never settles.
  while (!isIdle()) {
    // If a user holds the one loaded asset, the first update empties the queue but leaves the
    // loaded count at 1; the second changes none of the three counts and ends the loop.
    const int requests = _assetRequestList->getCount();
    const int queued = _assetUnloadList->getCount();
    const int loaded = _filenameHashTable->getHashItemCount();
    update();
    if (_assetRequestList->getCount() == requests && _assetUnloadList->getCount() == queued &&
        _filenameHashTable->getHashItemCount() == loaded)
      break;
  }
  _unloadPerUpdateCount = unloadPerUpdateCount;
  // Updates may still fall back on the placeholder, so it goes after them. The member's reference
  // is dropped last and keeps the asset alive through the two calls before.
  if (igAsset* placeholder = _defaultCatchallPlaceholder) {
    releaseAssetData(placeholder);
    _assetPool->release(placeholder);
    assignCountedMember(_defaultCatchallPlaceholder, static_cast<igAsset*>(nullptr));
  }
  // userRelease tests this, so a manager shut down by hand is not shut down a second time.
  _activated = false;
  return 1;
}

}  // namespace Gap::Core

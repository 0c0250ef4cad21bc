/*
 * Keeps loaded assets in arrival order in one list and, at the same index in a second list, a flag
 * for those already queued for unloading. Adding and removing must change both lists together, or
 * the flags would describe the wrong assets. Paging out only sets flags and asks the manager to
 * unload; an entry goes when removeAsset is called.
 */
#include "engine/core/io/igAssetPagerFifo.h"

#include "engine/core/io/igAsset.h"
#include "engine/core/io/igAssetList.h"
#include "engine/core/io/igAssetManager.h"
#include "engine/core/io/igAssetRequest.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"

namespace Gap::Core {

IG_FIELDS(igAssetPagerFifo) = {
    IG_FIELD(igObjectRefMetaField, _assetList).constructed(),
    IG_FIELD(igObjectRefMetaField, _pagingOutList).constructed(),
};

IG_DEFINE_META(igAssetPagerFifo, igAssetPager, .fields = &igAssetPagerFifo::_fields,
               .libraryGuard = &igCoreLibraryGuard)

void igAssetPagerFifo::addAsset(igAsset* asset) {
  const int n = _pagingOutList->getCount();
  // The flag list grows first: if that fails, neither list has changed and the asset is simply not
  // tracked.
  if (_pagingOutList->setCountAndGrow(n + 1, igBoolList::kElementSize) != 0) return;
  static_cast<bool*>(_pagingOutList->getData())[n] = false;
  _assetList->append(asset);
}

void igAssetPagerFifo::removeAsset(igAsset* asset) {
  const int index = _assetList->indexOf(asset);
  if (index < 0) return;
  _assetList->removeRange(index, 1);
  if (index < _pagingOutList->getCount()) _pagingOutList->removeAtSized(index, igBoolList::kElementSize);
}

bool igAssetPagerFifo::pageOut(igAssetRequest* request) {
  int needed = static_cast<int>(request->_requiredNativeMemorySize);
  igMemoryPool* pool = request->_assetMemoryPool;
  bool* pagingOut = static_cast<bool*>(_pagingOutList->getData());
  for (int i = 0; i < _assetList->getCount() && i < _pagingOutList->getCount(); ++i) {
    auto* asset = static_cast<igAsset*>(_assetList->get(i));
    // Assets flagged by an earlier call are passed over, and their sizes do not count towards this
    // request.
    if (pagingOut[i] || asset->_assetMemoryPool != pool) continue;
    // With 100 bytes needed and matching assets of 60 and 50, the rest goes 40, then -10, and the
    // walk stops after two.
    needed -= asset->_assetSize;
    if (_assetManager) _assetManager->unloadAsset(asset->_filename, false);
    pagingOut[i] = true;
    if (needed <= 0) return true;
  }
  return false;
}

}  // namespace Gap::Core

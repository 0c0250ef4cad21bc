// The asset pager that unloads the oldest assets first: loaded assets queue
// in the order they finished loading, and a request short of memory queues
// the oldest ones of its pool for unloading until their sizes cover it.
#pragma once

#include "engine/core/io/igAssetPager.h"

namespace Gap::Core {

class igAssetList;
class igBoolList;

class igAssetPagerFifo : public igAssetPager {
  IG_DECLARE_META(igAssetPagerFifo)

 public:
  // Appends the asset (counted) with its flag false.
  void addAsset(igAsset* asset) override;
  // Drops the asset and its flag; later assets move down. An asset not in
  // the list is ignored.
  void removeAsset(igAsset* asset) override;
  // Walks the assets from the oldest, asking the manager to unload (without
  // purge) each unflagged asset of the request's pool and flagging it, until
  // their sizes cover the request's need: true then; false when the walk
  // ends first (what was queued stays queued).
  bool pageOut(igAssetRequest* request) override;

  // Reflected fields, in registration order.
  // The loaded assets, oldest first.
  igAssetList* _assetList = nullptr;
  // Parallel to `_assetList`: true for an asset already queued for unloading.
  igBoolList* _pagingOutList = nullptr;
};

static_assert(sizeof(igAssetPagerFifo) == 20, "igAssetPager and two lists");

}  // namespace Gap::Core

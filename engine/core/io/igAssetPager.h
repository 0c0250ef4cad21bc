// Decides which loaded assets the asset manager unloads when a request's
// pool lacks memory. Abstract: the paging policy is a derived class's.
#pragma once

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igAssetManager;
class igAsset;
class igAssetRequest;

class igAssetPager : public igObject {
  IG_DECLARE_META(igAssetPager)

 public:
  // --- Virtual operations after igObject's, in table order ----------------
  // An asset has been loaded.
  virtual void addAsset(igAsset* asset) = 0;
  // An asset is unloaded.
  virtual void removeAsset(igAsset* asset) = 0;
  // True when assets were queued for unloading to make room for the request.
  virtual bool pageOut(igAssetRequest* request) = 0;

  // Reflected fields, in registration order.
  // Not counted.
  igAssetManager* _assetManager = nullptr;

 protected:
  igAssetPager() = default;
};

static_assert(sizeof(igAssetPager) == 12, "header and the manager");

}  // namespace Gap::Core

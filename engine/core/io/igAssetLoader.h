// Turns files of one kind into assets for the asset manager it is
// registered with: starts a request's read, takes the memory the asset
// needs and makes the asset from the data read. Abstract: each file kind
// has its own loader.
#pragma once

#include "engine/core/io/igAssetRequest.h"

namespace Gap::Core {

class igAssetManager;
class igAsset;

class igAssetLoader : public igObject {
  IG_DECLARE_META(igAssetLoader)

 public:
  using State = igAssetRequest::State;

  // --- Virtual operations after igObject's, in table order ----------------
  // After the loader is registered; the base does nothing.
  virtual void onRegister();
  // Before the loader is unregistered; the base does nothing.
  virtual void onUnregister();
  // The request's first state, normally kReading once its read is scheduled.
  virtual State beginRequest(igAssetRequest* request) = 0;
  // Releases what the loader holds for the request.
  virtual State closeRequest(State state, igAssetRequest* request) = 0;
  // The next state once the request's pool has the memory it needs.
  virtual State acquireMemory(igAssetRequest* request) = 0;
  // The next state after turning the data read into the asset.
  virtual State postProcess(igAsset* asset, igAssetRequest* request) = 0;

  // Reflected fields, in registration order.
  // The manager it is registered with; not counted.
  igAssetManager* _assetManager = nullptr;

 protected:
  igAssetLoader() = default;
};

static_assert(sizeof(igAssetLoader) == 12, "header and the manager");

}  // namespace Gap::Core

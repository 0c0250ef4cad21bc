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
  // Once, when a request is made: the request's first state, normally
  // kReading once the read of `_filename` on `_target` is scheduled into a
  // buffer of the loader's (`_fileReadBuffer`, `_fileReadBufferMemoryPool`,
  // and `_fileDescriptor` holding one count), or kError.
  virtual State beginRequest(igAssetRequest* request) = 0;
  // Releases what the loader holds for the request: its file descriptor,
  // and at the end states (kFinished, kCancelled, kError) its read buffer,
  // setting `_fileReadBuffer` to null. May run twice for one request (at
  // its end, and again once its descriptor is closed). The answer is unused.
  virtual State closeRequest(State state, igAssetRequest* request) = 0;
  // The request's pool has `_requiredNativeMemorySize` bytes free: the next
  // state; kError ends the request.
  virtual State acquireMemory(igAssetRequest* request) = 0;
  // The read is complete (a fresh asset) or the request is post-processing
  // (its attached asset): the next state. kWaitingForMemory attaches the
  // asset to the request for the later steps.
  virtual State postProcess(igAsset* asset, igAssetRequest* request) = 0;

  // Reflected fields, in registration order.
  // The manager it is registered with; not counted.
  igAssetManager* _assetManager = nullptr;

 protected:
  igAssetLoader() = default;
};

static_assert(sizeof(igAssetLoader) == 12, "header and the manager");

}  // namespace Gap::Core

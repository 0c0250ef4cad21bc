// The asset loaders of the texture manager, one per texture file kind.
//
// igTextureLoader is the abstract base. igTextureLoaderImage reads a
// request's whole file into a buffer of the loader's pool; its post-processing
// step answers kError for every request, since no texture is ever made from
// the bytes read (the game never enables the texture manager).
// igTextureLoaderPng and igTextureLoaderTga (files of their own) hold the
// image reader of their file kind. igTextureLoaderTxb has no platform class: creating it yields no
// object, so no loader serves "txb" files.
#pragma once

#include "engine/core/io/igAssetLoader.h"

namespace Gap::Gfx {

class igImage;
class igImageList;
class igImageLoader;

class igTextureLoader : public Core::igAssetLoader {
  IG_DECLARE_META(igTextureLoader)

 protected:
  igTextureLoader() = default;
};

class igTextureLoaderImage : public igTextureLoader {
  IG_DECLARE_META(igTextureLoaderImage)

 public:
  // Holds the image reader of the file kind (none here: the abstract
  // igImageLoader yields no object).
  void userConstruct(bool fresh) override;
  // Releases the image reader.
  void userDestruct() override;

  // Opens the request's file on its target and starts reading all of it into
  // a buffer of the loader's pool, stored in the request with that pool and
  // the open file: kReading. kError when the file does not open or its size
  // is not below what the pool has available.
  State beginRequest(Core::igAssetRequest* request) override;
  // Closes the request's open file; at kFinished, kCancelled and kError also
  // frees its read buffer. Answers kIdle.
  State closeRequest(State state, Core::igAssetRequest* request) override;
  // kPostProcessing.
  State acquireMemory(Core::igAssetRequest* request) override;
  // kError: no texture is made from the bytes read.
  State postProcess(Core::igAsset* asset, Core::igAssetRequest* request) override;

  // The class-wide image and the list holding it, made in the pool "Static"
  // when the class is set up; released at Core clean-up.
  static igImage* getClassImage();
  static igImageList* getClassImageList();

  // Reflected field, after igAssetLoader's.
  igImageLoader* _imageLoader = nullptr;

 protected:
  // Holds `loader` as the reader the class decodes with, releasing any
  // other: one a file gave, read before a loader from a file is constructed.
  void holdImageLoader(igImageLoader* loader);

 private:
  static void createClassObjects();
  static void releaseClassObjects();

  static igImage* _classImage;
  static igImageList* _classImageList;
};

class igTextureLoaderTxb : public igTextureLoader {
  IG_DECLARE_META(igTextureLoaderTxb)

 protected:
  igTextureLoaderTxb() = default;
};

static_assert(sizeof(igTextureLoaderImage) == 16, "igAssetLoader and the image reader");

}  // namespace Gap::Gfx

// The converter of one pixel format: it knows its format, lays out and
// describes images of that format, holds the routines that turn an image of
// its format into images of other formats, and the routines that rearrange
// its data between the DEFAULT order and a platform's order. One converter
// a format lives in the registry (igImageConverterInfo); images find and
// chain them through igImageConverterHelper.
//
// A concrete converter overrides getFormat, computeImageSize, setImageBits
// (and hasClut for the palette formats), and fills its tables in
// userInitialize with addConversion and addSwap.
#pragma once

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Core {
class igPointerList;
class igUnsignedIntList;
}  // namespace Gap::Core

namespace Gap::Utils {
class igMultiList;
}

namespace Gap::Gfx {

class igImage;

class igImageConverter : public Core::igObject {
  IG_DECLARE_META(igImageConverter)

 public:
  // Writes the destination (already described and given a buffer of its
  // `_imageSize` bytes by `convert`) from the source; answers whether it
  // wrote it. False passes up as the failure of the whole conversion.
  using ConversionFunction = bool (*)(igImage* source, igImage* destination);
  // Rearranges an image's pixels (or palette) in place. `swapOrder` calls it
  // before it flips `_order`, so the image's `_order` tells the direction:
  // DEFAULT means into the order, any other value means back to DEFAULT.
  using SwapFunction = void (*)(igImage* image);

  // Prepares the swap table: an int stream of orders, a raw-reference stream
  // of routines, room for every order but INVALID and DEFAULT.
  void userReset(bool fresh) override;

  // --- Virtual operations after igObject's, in slot order ---------------------

  // The format this converter handles.
  virtual IG_GFX_TEXTURE_FORMAT getFormat() = 0;
  // Converts a source of this converter's format into the destination in the
  // target converter's format: describes the destination from the source
  // (the target's format, the source's width, height, order and name), gives
  // it a new buffer from the pool "Image" (128-byte aligned) and runs the
  // routine. The destination owns the new buffer; its old owned buffer is
  // freed after the routine ran. False when there is no routine for the
  // target, the buffer cannot be had or the routine refuses.
  virtual bool convert(igImageConverter* target, igImage* source, igImage* destination);
  // Sets an image's component count, row length and size for this format
  // from its width and height.
  virtual void computeImageSize(igImage* image) = 0;
  // Sets an image's seven bit counts for this format.
  virtual void setImageBits(igImage* image) = 0;
  // Runs the swap routine of the order, if any, then flips `_order`: DEFAULT
  // becomes the order, any other order becomes DEFAULT (the data is taken to
  // be the same in both orders when there is no routine).
  virtual void swapOrder(IG_GFX_IMAGE_ORDER order, igImage* image);
  // True for the palette formats: a conversion carries the palette over.
  virtual bool hasClut();

  // --- Tables ------------------------------------------------------------------

  // Stores the routine for the target format, replacing one already stored.
  void addConversion(IG_GFX_TEXTURE_FORMAT target, ConversionFunction routine);
  // Whether a non-null routine is stored for the target format.
  bool canConvertTo(IG_GFX_TEXTURE_FORMAT target);
  // The routine stored for the target format; null when none.
  ConversionFunction getConversion(IG_GFX_TEXTURE_FORMAT target);
  // getConversion of the target converter's format.
  ConversionFunction getConversionFor(igImageConverter* target);
  // Stores the swap routine of the order, replacing one already stored.
  // Answers -1 when a row was reused, else the new row count.
  int addSwap(IG_GFX_IMAGE_ORDER order, SwapFunction routine);

  // Reflected fields, in registration order; all three are made with the
  // converter. Target formats and their routines, index for index; the
  // swap table's rows are (order, routine).
  Core::igUnsignedIntList* _converterEnums;
  Core::igPointerList* _functions;
  Utils::igMultiList* _swapComponentsMap;
};

}  // namespace Gap::Gfx

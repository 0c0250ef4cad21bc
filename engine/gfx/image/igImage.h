// A two-dimensional block of pixels in one of the engine's pixel formats,
// with an optional palette and the pixel order (which platform's channel
// arrangement the pixels follow). Rows are stored bottom-up: row 0 of the
// buffer is the bottom row of the picture.
//
// Creating an igImage through its meta object yields an igPSPImage; an
// igPSPImage is written to files as an igImage.
#pragma once

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"
#include "engine/gfx/igGfxEnums.h"
#include "engine/gfx/image/igImageFormats.h"

namespace Gap::Core {
class igMetaEnum;
class igObjectStringMap;
}  // namespace Gap::Core

namespace Gap::Gfx {

class igClut;
class igImageConverterHelper;

// Whether the pixel order is normalised around file writing and reading.
enum igImageOrderPreservation : int {
  kImageOrderPreserved = 0,
  kImageOrderDefault = 1,
};

class igImage : public Core::igObject {
  IG_DECLARE_META(igImage)

 public:
  // Pixel buffers come from the pool "Image" with this alignment.
  static constexpr unsigned short kImageAlignment = 128;
  // The widest and highest image: setWidth and setHeight keep 16 bits.
  static constexpr unsigned int kMaxSide = 0xFFFF;

  static Core::igMetaEnum* getImageOrderPreservationMetaEnum();

  // --- Overrides of igObject's operations -------------------------------------

  // Frees the pixel buffer when owned (borrowed pixels are let go).
  void userRelease() override;
  // An image read from a file owns the pixel block it was given.
  void userPostRead() override;
  // Frees an owned pixel buffer when `fresh` is set, then the base reset.
  void userReset(bool fresh) override;
  // Turns a legacy `_pName` into `_pNameString` and repacks rows read with a
  // narrower pitch than the format's.
  void userResolve() override;
  // Brings the pixels back into DEFAULT order when the image is added to a
  // file for writing (under kImageOrderDefault).
  void userSetWriteProxy(Core::igMetaObject* meta) override;
  // Brings a freshly read image into the platform order (under
  // kImageOrderDefault).
  void userReadMemory(Core::igMetaObject* meta) override;

  // --- Virtual operations after igObject's, in slot order ---------------------

  // Copies another image's description and, when `deep`, its pixels (into a
  // new owned buffer) and palette (a new igClut). False when the deep copy
  // cannot allocate: the description is then copied, without pixels.
  virtual bool copy(igImage* source, bool deep);
  // Makes this image a copy of the rectangle of the source (x, y from the
  // bottom-left); false, nothing changed, when the rectangle leaves the source.
  virtual bool extractRegion(igImage* source, int x, int y, int width, int height);
  // Nearest-pixel scaling of the source (null: this image) to a new size.
  virtual bool resample(int width, int height, igImage* source);
  // Half-size reduction of the source (null: this image); point sampling for
  // palette formats, averaging otherwise.
  virtual bool halveSize(igImage* source);
  // Adopts an outside buffer of `size` bytes; the image never frees it.
  virtual void setImageData(unsigned char* data, int size);
  // `_px` = the low 16 bits of the value.
  virtual void setWidth(unsigned int value);
  // `_py` = the low 16 bits of the value.
  virtual void setHeight(unsigned int value);
  // Sets `_pfmt`, the seven bit counts and `_pz` (sizes are left alone).
  virtual void setFormat(IG_GFX_TEXTURE_FORMAT format);
  // Frees an owned buffer, recomputes the sizes and allocates an owned buffer
  // of `_imageSize` bytes from the pool "Image" (128-byte aligned). False,
  // with no buffer, for a format without sizes or when allocation fails.
  virtual bool allocateImageData();
  // Sets `_order` (no pixel changes).
  virtual void setOrder(IG_GFX_IMAGE_ORDER order);
  // Fills the image from a file through the loader registered for its
  // extension; the image is named after the file.
  virtual bool load(const char* fileName);
  // Writes the image as PNG or TGA, chosen by the extension ("png", "tga").
  virtual bool saveByExtension(const char* archiveName, const char* fileName);
  // Converts the pixels between DEFAULT and the platform order.
  virtual bool togglePlatformOrder();
  // `_pz` = the low 16 bits of the value.
  virtual void setDepth(unsigned int value);
  // Sets the description, then adopts the data when it is this image's own
  // buffer, else copies `_imageSize` bytes of it into an owned buffer.
  virtual bool setImage(const unsigned char* data, IG_GFX_TEXTURE_FORMAT format, IG_GFX_IMAGE_ORDER order,
                        unsigned int width, unsigned int height);
  // Half-size reduction with an explicit sampling mode.
  virtual bool halveSizeSampled(igImage* source, bool pointSample);
  // Platform file-loading hook: false here.
  virtual bool loadNative(const char* fileName);
  // Platform conversion hook: false here.
  virtual bool convertNative(IG_GFX_TEXTURE_FORMAT format, igImage* source);
  // Platform row-pitch hook: leaves the pitch as it is here.
  virtual void adjustRowPitch(int* bytesPerRow);

  // --- Bookkeeping --------------------------------------------------------------

  // Picks the format from `_pz` while `_pfmt` is negative, marks block
  // formats compressed, and sets `_imageSize`, `_pz`, `_bytesPerRow` and the
  // bit counts from the format tables (a format without sizes leaves the size
  // fields alone). Answers the new `_bytesPerRow`.
  int computeSizes();
  // Frees the buffer when owned; clears `_pImage` either way.
  void freeImageData();
  // Replaces `_pNameString` with a pooled copy of the name (null clears it).
  void setName(const char* name);
  // Width, height, PSP order and format, then the adopt-or-copy step of setImage.
  bool setImageFromMemory(const unsigned char* data, IG_GFX_TEXTURE_FORMAT format, unsigned int width,
                          unsigned int height);
  // The platform's pixel order (PSP).
  static IG_GFX_IMAGE_ORDER getPlatformOrder();
  // `_order` = the platform's pixel order.
  void setPlatformOrder();
  // The seven bit counts from a row of the format bits table.
  void setBitCounts(const igImageFormatBits& bits);
  // The sum of the seven bit counts.
  unsigned int getBitsPerPixel() const;
  // A block of `size` bytes from the pool "Image", 128-byte aligned (the
  // caller owns it); null when none, or for a negative size.
  static unsigned char* allocatePixels(int size);

  // The converter helper the order operations use: kept from the image
  // module's start-up (pool "Static"); null when it could not be made.
  static igImageConverterHelper* getImageConverterHelper();

  // --- Loading and saving by file name ------------------------------------------

  // Maps an extension without its dot (case ignored) to an igImageLoader
  // class, replacing an earlier entry; false for a null class or extension.
  static bool registerLoader(const char* extension, Core::igMetaObject* loaderMeta);
  // Loads the image through the loader registered for the file's extension.
  static bool loadWithRegisteredLoader(igImage* image, const char* fileName);
  // The address of the last "." in the name; null when there is none.
  static const char* findExtension(const char* name);
  // Writes the image as a PNG file at the path (null: the text in `_pName`).
  bool savePng(const char* path);

  // --- Conversion, layout and tiling -----------------------------------------------

  // Converts the source (null: this image) into the format, in PSP order.
  bool convert(IG_GFX_TEXTURE_FORMAT format, igImage* source = nullptr);
  // Converts the source (null: this image) into the format and order.
  bool convertWithOrder(IG_GFX_TEXTURE_FORMAT format, IG_GFX_IMAGE_ORDER order, igImage* source = nullptr);
  // Whether this image could be converted into the format.
  bool canConvert(IG_GFX_TEXTURE_FORMAT format);
  // `_pz` = components, the platform's pitch adjustment, `_bytesPerRow` =
  // the pitch, `_imageSize` = `_py` x the pitch.
  void setRowLayout(unsigned int components, int bytesPerRow);
  // Tile width, height and half-bytes per pixel of the format's tiling;
  // false when the format or bit count has none.
  bool getTileSize(int* tileWidth, int* tileHeight, int* halfBytesPerPixel);
  // Writes this image's pixels, tiled, into the destination's buffer.
  bool tile(igImage* destination);
  // Writes this image's tiled pixels, untiled, into the destination's buffer.
  bool untile(igImage* destination);
  // The source index for output index i: the integer part of 0.5 + i x
  // ratio, lowered to size - 1 when it reaches size.
  static int scaleIndex(int i, int size, float ratio);

  // --- Reflected fields, in registration order ------------------------------------

  unsigned int _px;
  unsigned int _py;
  unsigned int _pz;
  igImageOrderPreservation _orderPreservation;
  IG_GFX_IMAGE_ORDER _order;
  unsigned int _bitsRed;
  unsigned int _bitsGrn;
  unsigned int _bitsBlu;
  unsigned int _bitsAlpha;
  IG_GFX_TEXTURE_FORMAT _pfmt;
  int _imageSize;
  unsigned char* _pImage;
  // Legacy name text, turned into `_pNameString` when read from a file.
  char* _pName;
  bool _localImage;
  unsigned int _bitsInt;
  igClut* _pClut;
  unsigned int _bitsIdx;
  int _bytesPerRow;
  bool _compressed;
  unsigned int _bitsDepth;
  Core::igStringRef _pNameString;

  // The extension-to-loader map (created on first use, pool "System"; case
  // ignored); released at Core shutdown.
  static Core::igObjectStringMap* _loaderMap;

 protected:
  // Adopts the data as owned when it is this image's buffer, else copyPixels.
  bool adoptOrCopyPixels(const unsigned char* data);
  // Recomputes the sizes and copies `_imageSize` bytes of the data (none when
  // null) into a new owned buffer; the old owned buffer is freed after the
  // copy, so the data may lie in it. False, with no buffer, for a format
  // without sizes or when allocation fails.
  bool copyPixels(const unsigned char* data);

 private:
  // `_pNameString` = the text of the `_pName` block, read within the block.
  void takeLegacyName();
};

}  // namespace Gap::Gfx

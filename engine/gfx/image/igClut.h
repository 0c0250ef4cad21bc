// A palette: the colours that the indices of a palette image refer to. The
// palette owns its entries. Creating an igClut through its meta object yields
// the platform's igPSPClut, which is written to files as an igClut.
#pragma once

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Gfx {

class igClut : public Core::igObject {
  IG_DECLARE_META(igClut)

 public:
  // Frees the entries.
  void userRelease() override;
  // Frees the entries when `fresh` is set, then the base reset.
  void userReset(bool fresh) override;
  // A palette read from a file keeps its entries only when its block holds
  // `_clutSize` bytes; otherwise it is left empty.
  void userResolve() override;

  // --- Virtual operations after igObject's, in slot order ---------------------

  // Reads a ".act" palette file (256 RGB triplets, no header) into 256
  // RGBA_8888_32 entries with alpha 255; bytes missing from a short file
  // give zeros. False, with no entries, for a name not ending in ".act" or
  // ".ACT" and for a file that cannot be opened.
  virtual bool load(const char* fileName);
  // setPalette with the same arguments.
  virtual bool configure(IG_GFX_TEXTURE_FORMAT format, unsigned int count, const unsigned char* data);
  // (Re)creates `count` entries of the format, filled from data (count x
  // entry size bytes) or with zeros when data is null; when data is this
  // palette's own entries in its own format, only resizes. False, with no
  // entries, for a format without an entry size or when allocation fails.
  virtual bool setPalette(IG_GFX_TEXTURE_FORMAT format, unsigned int count, const unsigned char* data);
  // The index mask with which the hardware reads the palette (igPSPClut only).
  virtual void setMask(unsigned char value);
  // The index shift with which the hardware reads the palette (igPSPClut only).
  virtual void setShift(unsigned char value);

  // Copies the source's description and, when `deep`, its entries (pool
  // "Clut"); a shallow copy has no entries. False when the deep copy cannot
  // allocate. Copying a palette onto itself does nothing.
  bool copy(igClut* source, bool deep);
  // Keeps the first entries and gives the palette `count` entries (new ones
  // are zero); false, unchanged, when allocation fails.
  bool resize(unsigned int count);
  // Frees the entries.
  void freeData();
  // Halves every alpha (a / 2 + (a & 1)) once; false for a palette not in
  // RGBA_8888_32 (which is then marked scaled all the same).
  bool scaleAlpha();
  // Undoes scaleAlpha (a < 128: 2a; else 2 x (255 - a) modulo 256); false for
  // a palette not in RGBA_8888_32.
  bool unscaleAlpha();
  // Bytes of `count` entries and of one entry of the format; both -2 for a
  // format without an entry size.
  static void getEntrySize(IG_GFX_TEXTURE_FORMAT format, unsigned int count, int* clutSize, int* stride);

  // --- Reflected fields, in registration order ------------------------------------

  // The format of one entry.
  IG_GFX_TEXTURE_FORMAT _fmt;
  unsigned int _numEntries;
  // Bytes per entry.
  int _stride;
  unsigned char* _pData;
  // Bytes in `_pData`.
  int _clutSize;
  // Not persistent: the palette changed since the hardware last took it.
  bool _clutDirty;
  // Not persistent: every alpha is currently halved.
  bool _isAlphaScaled;

 private:
  // Applies the step to the alpha of every entry; false when the entries are
  // not RGBA_8888_32.
  bool forEachAlpha(unsigned char (*step)(unsigned char));
};

}  // namespace Gap::Gfx

// Reads TGA (Truevision Targa) files: uncompressed and run-length
// colour-mapped, true-colour and grey images, 8 to 32 bits per pixel, with
// the colour map turned into an RGBA_8888_32 palette. The image always ends
// up with its bottom row first, in the platform's pixel order.
#pragma once

#include "engine/core/object/igRegistration.h"
#include "engine/gfx/image/igImageLoader.h"

namespace Gap::Core {
class igFile;
}

namespace Gap::Gfx {

class igTgaLoader : public igImageLoader {
  IG_DECLARE_META(igTgaLoader)

 public:
  igTgaLoader() = default;

  // Fills the image from the TGA file: true when it was filled. False, the
  // image unchanged, for a file that cannot be opened, an image type and
  // depth it does not read, a colour map of another entry size than 16, 24
  // or 32 bits for a colour-mapped image, a size of 0 or one the file's bytes
  // cannot hold, or a file that ends before its pixels do.
  bool load(const char* fileName, igImage* image) override;

  // --- The run-length input -----------------------------------------------------

  // Reads up to 1024 bytes of the file into `_tempRow`; false when nothing was read.
  bool refillInput();
  // The next byte of the input, or -1 when the file is exhausted.
  int nextInputByte();
  // Reads the next pixel of the run-length stream into `destination`
  // (`_psize` bytes): a repeated packet's pixel is read at its start and kept
  // there; packets run on across rows. False when the input ran out.
  bool readRunLengthPixel(unsigned char* destination);

  // --- Reflected fields, in registration order: the working state of one
  // load, reset after it --------------------------------------------------------

  Core::igFile* _file;
  // The colour-map entries as RGBA_8888_32 (4 bytes each).
  unsigned char* _palette;
  // The colour map as read from the file.
  unsigned char* _tempMap;
  // A raw row, or the 1024-byte input buffer of a run-length image.
  unsigned char* _tempRow;
  // Pixels left in the current run-length packet.
  int _bCount;
  // 1 for a repeated packet, 0 for a literal one.
  int _bType;
  // Bytes per pixel in the file.
  int _psize;
  // The next byte of the input buffer, and the number of valid bytes in it.
  int _nextChar;
  int _limitChar;
  // Bytes in `_tempRow`.
  int _sbpr;
};

}  // namespace Gap::Gfx

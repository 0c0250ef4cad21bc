// The layout and tiling operations the converters use: the row layout of a
// target image, the tile geometry of a format, tiling and untiling of pixel
// rows, and the block-pair reorder of compressed images.
#include <cstdint>
#include <cstring>

#include "engine/gfx/image/igImage.h"

namespace Gap::Gfx {

namespace {

// The tile size of the PSP layouts (16 bytes by 8 rows) or of the GameCube
// ones, by bits per pixel; false for a format or bit count without tiles.
bool tileGeometry(IG_GFX_TEXTURE_FORMAT format, unsigned int bits, int* tileWidth, int* tileHeight) {
  switch (format) {
    case IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP:
    case IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP:
      if (bits != 32 && bits != 16 && bits != 8 && bits != 4) return false;
      *tileWidth = static_cast<int>(128 / bits);
      *tileHeight = 8;
      return true;
    case IG_GFX_TEXTURE_FORMAT_L_8:
    case IG_GFX_TEXTURE_FORMAT_LA_44_8:
    case IG_GFX_TEXTURE_FORMAT_LA_88_16:
    case IG_GFX_TEXTURE_FORMAT_RGBA_8888_32:
    case IG_GFX_TEXTURE_FORMAT_RGB_565_16:
    case IG_GFX_TEXTURE_FORMAT_RGBA_5553_16:
    case IG_GFX_TEXTURE_FORMAT_RGB_DXT1:
    case IG_GFX_TEXTURE_FORMAT_TILED_RGBA_5553_16_GAMECUBE:
    case IG_GFX_TEXTURE_FORMAT_TILED_RGB_565_16_GAMECUBE:
    case IG_GFX_TEXTURE_FORMAT_TILED_L_8_GAMECUBE:
    case IG_GFX_TEXTURE_FORMAT_TILED_LA_88_16_GAMECUBE:
    case IG_GFX_TEXTURE_FORMAT_TILED_LA_44_8_GAMECUBE:
    case IG_GFX_TEXTURE_FORMAT_TILED_DXT1_GAMECUBE:
    case IG_GFX_TEXTURE_FORMAT_TILED_RGBA_8888_32_GAMECUBE:
    case IG_GFX_TEXTURE_FORMAT_X_8:
    case IG_GFX_TEXTURE_FORMAT_X_4:
      if (bits == 32 || bits == 16) {
        *tileWidth = 4;
        *tileHeight = 4;
      } else if (bits == 8) {
        *tileWidth = 8;
        *tileHeight = 4;
      } else if (bits == 4) {
        *tileWidth = 8;
        *tileHeight = 8;
      } else {
        return false;
      }
      return true;
    default:
      return false;
  }
}

bool holdsBytes(const igImage* image, int64_t bytes) {
  return image->_pImage && image->_imageSize >= 0 && bytes <= image->_imageSize;
}

// How a picture maps onto its tiles; `rowBytes` is a picture row's bytes, and
// `whole` marks a picture within one tile, which is copied as it stands.
struct TileWalk {
  int tileWidth;
  int tileHeight;
  int halfBytes;
  int tilesAcross;
  int tilesDown;
  int rowBytes;
  bool whole;
  int64_t bytes;
};

// The walk of the tiled image's picture; false for a picture that is neither
// whole tiles nor within one tile (its tiles would reach past the rows).
bool planTileWalk(igImage* tiled, TileWalk* walk) {
  if (!tiled->getTileSize(&walk->tileWidth, &walk->tileHeight, &walk->halfBytes)) return false;
  const int width = static_cast<int>(tiled->_px);
  const int height = static_cast<int>(tiled->_py);
  if (width == 0 || height == 0) return false;
  walk->rowBytes = (width * walk->halfBytes + 1) / 2;
  walk->bytes = static_cast<int64_t>(walk->rowBytes) * height;
  walk->whole = width <= walk->tileWidth && height <= walk->tileHeight;
  if (walk->whole) return true;
  if (width % walk->tileWidth != 0 || height % walk->tileHeight != 0) return false;
  walk->tilesAcross = width / walk->tileWidth;
  walk->tilesDown = height / walk->tileHeight;
  return true;
}

// Moves every pixel between the picture rows and the tile sequence: toward
// the tiles when `toTiles`, back to rows otherwise. A 32-bit pixel keeps its
// high half at its place in the tile's first half and its low half as many
// halfwords later as the tile has pixels.
void walkTiles(const TileWalk& walk, unsigned char* rows, unsigned char* tiles, bool toTiles) {
  const int tilePixels = walk.tileWidth * walk.tileHeight;
  const int tileRowBytes = walk.tileWidth * walk.halfBytes / 2;
  unsigned char* tile = tiles;
  for (int ty = 0; ty < walk.tilesDown; ++ty) {
    for (int tx = 0; tx < walk.tilesAcross; ++tx) {
      for (int r = 0; r < walk.tileHeight; ++r) {
        unsigned char* row = rows + static_cast<size_t>(ty * walk.tileHeight + r) * walk.rowBytes + tx * tileRowBytes;
        if (walk.halfBytes != 8) {
          unsigned char* inTile = tile + r * tileRowBytes;
          if (toTiles) {
            std::memcpy(inTile, row, static_cast<size_t>(tileRowBytes));
          } else {
            std::memcpy(row, inTile, static_cast<size_t>(tileRowBytes));
          }
          continue;
        }
        for (int c = 0; c < walk.tileWidth; ++c) {
          unsigned char* high = tile + 2 * (r * walk.tileWidth + c);
          unsigned char* low = high + 2 * tilePixels;
          unsigned char* pixel = row + 4 * c;
          if (toTiles) {
            std::memcpy(high, pixel + 2, 2);
            std::memcpy(low, pixel, 2);
          } else {
            std::memcpy(pixel + 2, high, 2);
            std::memcpy(pixel, low, 2);
          }
        }
      }
      tile += tilePixels * walk.halfBytes / 2;
    }
  }
}

// Compressed images: 8-byte blocks in 2 x 2 groups, the two blocks of the
// first block row of the pair, then the two of the second. False for a grid
// that does not pair up or buffers that do not hold it.
bool reorderBlockPairs(igImage* source, igImage* destination) {
  if (source->_bytesPerRow < 8) return false;
  const int across = source->_bytesPerRow / 8;
  const int down = source->_imageSize / source->_bytesPerRow;
  if (across % 2 != 0 || down % 2 != 0 || down == 0) return false;
  const int64_t bytes = static_cast<int64_t>(across) * down * 8;
  if (!holdsBytes(source, bytes) || !holdsBytes(destination, bytes)) return false;
  const int pitch = source->_bytesPerRow;
  unsigned char* out = destination->_pImage;
  for (int row = 0; row < down; row += 2) {
    for (int column = 0; column < across; column += 2) {
      std::memcpy(out, source->_pImage + row * pitch + column * 8, 16);
      std::memcpy(out + 16, source->_pImage + (row + 1) * pitch + column * 8, 16);
      out += 32;
    }
  }
  return true;
}

// Moves the pixels of `source` between row order and its tile order into
// `destination` (into tiles when `toTiles`); false when the layout has no
// tiles or either buffer does not hold the walk.
bool copyTileWalk(igImage* source, igImage* destination, bool toTiles) {
  TileWalk walk;
  if (!planTileWalk(source, &walk) || !holdsBytes(source, walk.bytes) || !holdsBytes(destination, walk.bytes)) {
    return false;
  }
  if (walk.whole) {
    std::memcpy(destination->_pImage, source->_pImage, static_cast<size_t>(walk.bytes));
  } else if (toTiles) {
    walkTiles(walk, source->_pImage, destination->_pImage, true);
  } else {
    walkTiles(walk, destination->_pImage, source->_pImage, false);
  }
  return true;
}

}  // namespace

void igImage::setRowLayout(unsigned int components, int bytesPerRow) {
  setDepth(components);
  adjustRowPitch(&bytesPerRow);
  _bytesPerRow = bytesPerRow;
  // A size past an int is no size: allocation refuses -1 rather than wrap.
  const int64_t size = int64_t{_py} * bytesPerRow;
  _imageSize = size >= 0 && size <= INT32_MAX ? static_cast<int>(size) : -1;
}

bool igImage::getTileSize(int* tileWidth, int* tileHeight, int* halfBytesPerPixel) {
  const unsigned int bits = getBitsPerPixel();
  if (!tileGeometry(_pfmt, bits, tileWidth, tileHeight)) return false;
  *halfBytesPerPixel = static_cast<int>(bits / 4);
  return true;
}

bool igImage::tile(igImage* destination) {
  if (!destination || destination == this) return false;
  if (_compressed) return reorderBlockPairs(this, destination);
  return copyTileWalk(this, destination, true);
}

bool igImage::untile(igImage* destination) {
  if (!destination || destination == this || _compressed) return false;
  return copyTileWalk(this, destination, false);
}

}  // namespace Gap::Gfx

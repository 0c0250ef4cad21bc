/*
 * Resamples the six faces of a cube texture into one sphere map. igBuildSphereImage gets the faces
 * through SphereFaces, checks their sizes, then treats each output pixel inside the unit disc as a
 * point on a hemisphere, whose reflection vector picks a face in faceOf and a texel in
 * igSphereFaceTexel. Pixels whose vector ties between faces are filled from their neighbours in a
 * second pass. The texture is changed only at the end, once the new image has taken the pixels.
 */
#include "engine/sg/igSphereImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/attrs/igTextureCubeAttr.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/gfx/image/igImage.h"

namespace Gap::Sg {

using Gfx::igImage;

namespace {

// The six faces the sampler reads, converted or as they are; owns the
// converted copies.
class SphereFaces {
 public:
  ~SphereFaces() {
    for (igImage* image : _converted) image->release();
  }
  bool take(Attrs::igTextureCubeAttr* texture) {
    for (igImage* face : texture->_cubeImage)
      if (!face) return false;
    // Face 0 alone decides whether the whole set is converted; the loop above has already ruled
    // out a null face.
    const bool paletted = texture->_cubeImage[0]->_pClut != nullptr;
    for (int k = 0; k < 6; ++k) {
      igImage* face = texture->_cubeImage[k];
      _faces[k] = face;
      if (!paletted) continue;
      igImage* copy = igImage::instantiateFromPool(Core::igGetMemoryPool(Core::kIGMemoryPoolHandleTemporary));
      if (!copy) return false;
      // Listed before the conversion is tried, so the destructor releases the copy even when
      // convert fails.
      _converted.push_back(copy);
      if (copy->convert(Gfx::IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, face)) {
        _faces[k] = copy;
      } else if (k == 0) {
        // Face 0 cannot be converted: every face is used as it is.
        return true;
      } else {
        return false;
      }
    }
    return true;
  }
  igImage* operator[](int k) const { return _faces[k]; }

 private:
  igImage* _faces[6] = {};
  std::vector<igImage*> _converted;
};

// The face the vector points at by its largest component: -x 0, +x 1, -y 2,
// +y 3, -z 4, +z 5; -1 for a tie or a zero component.
int faceOf(float rx, float ry, float rz) {
  const float ax = std::fabs(rx);
  const float ay = std::fabs(ry);
  const float az = std::fabs(rz);
  // The comparisons are strict, so a shared largest component such as (0.7, 0.7, 0) matches no
  // branch and gives -1.
  if (ax > ay && ax > az) return rx < 0.0f ? 0 : 1;
  if (ay > ax && ay > az) return ry < 0.0f ? 2 : 3;
  if (az > ax && az > ay) return rz < 0.0f ? 4 : 5;
  return -1;
}

// Position of pixel i of n across [-1, 1]; the middle of a one-pixel axis.
float discCoordinate(int i, int n) {
  // Both ends are reached: n = 5 gives -1, -0.5, 0, 0.5, 1. A single pixel would divide by zero.
  return n > 1 ? 2.0f * (static_cast<float>(i) / static_cast<float>(n - 1) - 0.5f) : 0.0f;
}

// Whole bytes only: a format below 8 bits per pixel gives 0, which igBuildSphereImage rejects.
size_t pixelBytes(const igImage* image) { return image->getBitsPerPixel() / 8; }

}  // namespace

void igSphereFaceTexel(int k, float rx, float ry, float rz, int w, int h, int& column, int& row) {
  float u = 0.0f;
  float v = 0.0f;
  if (k <= 1) {
    v = (1.0f - ry) / 2.0f;
    u = (rz + 1.0f) / 2.0f;
    // Scaling the major component to -1 negates the other two when it was positive, so the odd
    // faces mirror a coordinate to undo that.
    v = k == 1 ? 1.0f - v : v;
  } else if (k >= 4) {
    v = (1.0f - ry) / 2.0f;
    u = ((k == 5 ? -rx : rx) + 1.0f) / 2.0f;
    u = k == 4 ? 1.0f - u : u;
    v = k == 5 ? 1.0f - v : v;
  } else {
    v = (1.0f - rz) / 2.0f;
    u = (rx + 1.0f) / 2.0f;
    u = k == 3 ? 1.0f - u : u;
  }
  column = std::clamp(static_cast<int>(u * static_cast<float>(w)), 0, w - 1);
  row = std::clamp(static_cast<int>(v * static_cast<float>(h)), 0, h - 1);
}

bool igBuildSphereImage(Attrs::igTextureCubeAttr* texture) {
  if (!texture) return false;
  SphereFaces faces;
  if (!faces.take(texture)) return false;
  const int width = static_cast<int>(faces[0]->_px);
  const int height = static_cast<int>(faces[0]->_py);
  const size_t bytes = pixelBytes(faces[0]);
  if (width <= 0 || height <= 0 || bytes == 0) return false;
  for (int k = 0; k < 6; ++k) {
    const igImage* face = faces[k];
    const size_t size = static_cast<size_t>(face->_px) * face->_py * bytes;
    // The sign is tested before the cast, since a negative size would turn into a huge size_t and
    // pass the comparison.
    if (pixelBytes(face) != bytes || face->_px == 0 || face->_py == 0 || !face->_pImage || face->_imageSize < 0 ||
        static_cast<size_t>(face->_imageSize) < size)
      return false;
  }
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::vector<unsigned char> buffer(pixels * bytes, 0);
  std::vector<bool> missing(pixels, false);
  for (int i = 0; i < height; ++i) {
    for (int j = 0; j < width; ++j) {
      const float x = discCoordinate(j, width);
      const float y = discCoordinate(i, height);
      // Pixels outside the disc keep the buffer's zeros and are not marked missing, so the second
      // pass does not fill them.
      if (x * x + y * y > 1.0f) continue;
      const float nz = std::sqrt(1.0f - x * x - y * y);
      // The view direction (0, 0, 1) mirrored about the normal (x, y, nz): the disc's centre gives
      // (0, 0, 1), face 5, and its rim (0, 0, -1), face 4.
      float rx = 2.0f * nz * x;
      float ry = 2.0f * nz * y;
      float rz = 2.0f * nz * nz - 1.0f;
      const int k = faceOf(rx, ry, rz);
      const size_t at = static_cast<size_t>(i) * width + j;
      if (k < 0) {
        missing[at] = true;
        continue;
      }
      const float major = k <= 1 ? rx : k <= 3 ? ry : rz;
      if (major != 0.0f) {
        // A major component of -0.8 gives the scale 1.25, and 0.8 gives -1.25.
        const float scale = -1.0f / major;
        rx *= scale;
        ry *= scale;
        rz *= scale;
      }
      const igImage* face = faces[k];
      int column = 0;
      int row = 0;
      igSphereFaceTexel(k, rx, ry, rz, static_cast<int>(face->_px), static_cast<int>(face->_py), column, row);
      std::memcpy(&buffer[at * bytes], face->_pImage + (static_cast<size_t>(row) * face->_px + column) * bytes, bytes);
    }
  }
  const size_t averaged = std::min<size_t>(bytes, 4);
  for (int i = 0; i < height; ++i) {
    for (int j = 0; j < width; ++j) {
      const size_t at = static_cast<size_t>(i) * width + j;
      if (!missing[at]) continue;
      unsigned sums[4] = {};
      unsigned count = 0;
      const int neighbours[4][2] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
      for (const auto& [ni, nj] : neighbours) {
        if (ni < 0 || nj < 0 || ni >= height || nj >= width) continue;
        const size_t from = static_cast<size_t>(ni) * width + nj;
        // The missing marks are not cleared as pixels are filled, so averages never feed on other
        // averages and the scan order does not matter.
        if (missing[from]) continue;
        for (size_t b = 0; b < averaged; ++b) sums[b] += buffer[from * bytes + b];
        ++count;
      }
      if (count == 0) continue;
      // Each byte is averaged by itself and rounded down: 10 and 21 give 15.
      for (size_t b = 0; b < averaged; ++b) buffer[at * bytes + b] = static_cast<unsigned char>(sums[b] / count);
    }
  }
  igImage* sphere = igImage::instantiateFromPool(texture->getMemoryPool());
  if (!sphere) return false;
  sphere->setName("SphereImage");
  // The description first: the copy takes as many bytes as it says.
  sphere->setWidth(static_cast<unsigned>(width));
  sphere->setHeight(static_cast<unsigned>(height));
  sphere->setOrder(Gfx::IG_GFX_IMAGE_ORDER_PSP);
  sphere->setFormat(faces[0]->_pfmt);
  sphere->computeSizes();
  // The size test comes first so that the copy is not made when the computed image size differs
  // from the buffer's.
  const bool made = static_cast<size_t>(sphere->_imageSize) == buffer.size() &&
                    sphere->setImageFromMemory(buffer.data(), faces[0]->_pfmt, static_cast<unsigned>(width),
                                               static_cast<unsigned>(height));
  if (made) {
    texture->setImage(sphere, 0);
    texture->_source = Gfx::IG_GFX_TEXTURE_SOURCE_IMAGE;
  }
  sphere->release();
  return made;
}

}  // namespace Gap::Sg

// Render destinations of the console's context: the records of the
// render-destination pool, pointing the GE's frame and depth buffers at the
// current one, and copies out of a destination by GE block transfer.
#include <algorithm>
#include <cstdint>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/gfx/image/igImage.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/HandlePool.h"
#include "engine/gfx/psp/RenderDestinationRecord.h"
#include "engine/gfx/psp/TextureRecord.h"
#include "engine/gfx/psp/igGEVertexLayout.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "platform/kernel/cache.h"

namespace Gap::Gfx {

namespace {

// Frame buffers are laid out in rows of a multiple of 64 pixels.
constexpr int32_t kDestinationRowAlignment = 64;

// Width and height within what the context can draw (never negative), and
// the sizes that follow from them.
void sizeDestinationRecord(RenderDestinationRecord* record, int width, int height, int maxWidth, int maxHeight) {
  record->width = std::clamp(width, 0, std::max(maxWidth, 0));
  record->height = std::clamp(height, 0, std::max(maxHeight, 0));
  record->pixelCount = record->width * record->height;
  record->stride = (record->width + kDestinationRowAlignment - 1) / kDestinationRowAlignment * kDestinationRowAlignment;
}

// Keeps the screen's viewport while a texture destination is current: saved
// when a texture destination follows a screen destination (or none).
void saveMainViewport(igPSPVisualContext* context, const RenderDestinationRecord* next) {
  if (next->type != IG_GFX_RENDERDESTINATION_TEXTURE) return;
  const RenderDestinationRecord* current = context->currentRenderDestinationRecord();
  if (current && current->type == IG_GFX_RENDERDESTINATION_TEXTURE) return;
  context->_mainViewportX = context->_viewportX;
  context->_mainViewportY = context->_viewportY;
  context->_mainViewportW = context->_viewportW;
  context->_mainViewportH = context->_viewportH;
}

// The GE's frame-buffer pixel format for 32-bit pixels.
constexpr int32_t kPixelFormat8888 = 3;
// Pixels from one row of the screen's buffers to the next.
constexpr uint32_t kScreenBufferStride = 512;
// Largest buffer width (in pixels) and rectangle side the GE's fields hold.
constexpr int kMaxBufferWidth = 0x7FF;
constexpr int kMaxTransferSide = 0x400;

int transferBytesPerPixel(int32_t pixelFormat) { return pixelFormat == kPixelFormat8888 ? 4 : 2; }

// A rectangle copied from (sourceX, sourceY) of one buffer to
// (destinationX, destinationY) of another.
struct CopyRectangle {
  int sourceX;
  int sourceY;
  int destinationX;
  int destinationY;
  int width;
  int height;
};

// Cuts the rectangle to the part that lies inside both the source
// (sourceWidth x sourceHeight) and the target (targetWidth x targetHeight);
// false when nothing is left. Arguments from files may be anything: the
// arithmetic is done in 64 bits.
bool clipCopy(CopyRectangle& r, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight) {
  auto clipAxis = [](int& from, int& to, int& size, int fromLimit, int toLimit) {
    int64_t start = from, end = static_cast<int64_t>(from) + size, shift = static_cast<int64_t>(to) - from;
    start = std::max({start, int64_t{0}, -shift});
    end = std::min({end, int64_t{fromLimit}, toLimit - shift});
    if (end <= start) return false;
    from = static_cast<int>(start);
    to = static_cast<int>(start + shift);
    size = static_cast<int>(end - start);
    return true;
  };
  return clipAxis(r.sourceX, r.destinationX, r.width, sourceWidth, targetWidth) &&
         clipAxis(r.sourceY, r.destinationY, r.height, sourceHeight, targetHeight);
}

// Lowers the rectangle's height so that its rows, `stride` pixels apart,
// stay within a target buffer of `capacity` bytes; false when no row fits.
bool clipRowsToBuffer(CopyRectangle& r, int stride, int bytesPerPixel, int64_t capacity) {
  const int64_t pixels = capacity / bytesPerPixel;
  const int64_t rowEnd = static_cast<int64_t>(r.destinationX) + r.width;
  if (stride <= 0 || pixels < rowEnd) return false;
  const int64_t lastRow = (pixels - rowEnd) / stride;
  r.height = static_cast<int>(std::min<int64_t>(r.height, lastRow - r.destinationY + 1));
  return r.height > 0;
}

Core::igMemoryPool* videoMemoryPool() { return Core::igGetMemoryPool(Core::kIGMemoryPoolHandleVRAM); }

// The texture a destination of these colour bits draws into.
IG_GFX_TEXTURE_FORMAT colorTextureFormat(const RenderDestinationRecord* record) {
  switch (record->colorBits) {
    case 15:
    case 16:
      return IG_GFX_TEXTURE_FORMAT_RGBA_5551_16;
    case 24:
      return record->alphaBits == 0 ? IG_GFX_TEXTURE_FORMAT_RGB_888_24 : IG_GFX_TEXTURE_FORMAT_RGBA_8888_32;
    default:
      return IG_GFX_TEXTURE_FORMAT_RGBA_8888_32;
  }
}

bool hasDepthTexture(const RenderDestinationRecord* record) {
  const int32_t bits = record->depthBits;
  return bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

// The list being written touches the texture: destroying or changing it
// waits for that list.
void markTextureInUse(igPSPVisualContext* context, int texture) {
  if (TextureRecord* record = context->textureRecord(texture)) {
    record->sequence = context->_currentFifoTailSequence + 1;
  }
}

// Level 0's address; 0 for a texture without one.
uint32_t textureLevelAddress(igPSPVisualContext* context, int texture) {
  const TextureRecord* record = context->textureRecord(texture);
  return record && record->levelAddresses ? record->levelAddresses[0] : 0;
}

// The GE's frame-buffer pixel format that draws pixels of a texture format.
int32_t framePixelFormatOf(IG_GFX_TEXTURE_FORMAT format) {
  int code = 0;
  lookupTextureFormat(format, &code);
  return code;
}

// A texture of the destination's size over `bytes` of video memory its own:
// the handle, -1 when the texture or the memory cannot be had.
int createDestinationTexture(igPSPVisualContext* context, const RenderDestinationRecord* record,
                             IG_GFX_TEXTURE_FORMAT format, int bytesPerPixel) {
  Core::igMemoryPool* pool = videoMemoryPool();
  if (!pool) return -1;
  const int handle = context->createTexture(record->width, record->height, format, IG_GFX_TEXTURE_SOURCE_BUFFER,
                                            IG_GFX_TEXTURE_MODE_NONE, 1);
  TextureRecord* texture = context->textureRecord(handle);
  if (!texture || !texture->levelAddresses) {
    if (handle >= 0) context->destroyTexture(handle);
    return -1;
  }
  // The GE draws rows `stride` pixels apart, so the block holds whole
  // strides, not only width x height pixels.
  void* block = pool->mallocAligned(static_cast<unsigned>(record->stride * record->height * bytesPerPixel), 64);
  if (!block) {
    context->destroyTexture(handle);
    return -1;
  }
  texture->videoMemoryBlock = block;
  texture->levelAddresses[0] = geAddress(block);
  texture->flags |= TextureRecord::kWordsPending;
  return handle;
}

// The colour texture and, for 15 to 32 depth bits, the depth texture the
// destination draws into. Textures it has already are kept, so that setting
// a destination up again neither loses them nor makes others' handles stale.
void createDestinationTextures(igPSPVisualContext* context, RenderDestinationRecord* record) {
  if (!context->textureRecord(record->colorTexture)) {
    // The GE draws in the texture's own format: the memory holds that.
    const IG_GFX_TEXTURE_FORMAT format = colorTextureFormat(record);
    record->colorTexture =
        createDestinationTexture(context, record, format, transferBytesPerPixel(framePixelFormatOf(format)));
  }
  if (hasDepthTexture(record) && !context->textureRecord(record->depthTexture)) {
    record->depthTexture = createDestinationTexture(context, record, IG_GFX_TEXTURE_FORMAT_RGBA_5551_16, 2);
  }
}

// The screen's buffers exist once the context is configured.
bool hasScreenBuffers(const igPSPVisualContext* context) { return context->_frameBufferAddr[0] != nullptr; }

// Brings the record's pixel format in line with the buffer it draws into:
// the screen's buffers hold the screen's format (5551 and 4444 screens
// included, and whatever colour bits the destination was described with);
// a colour texture holds its own format (5551 for 15 and 16 bits).
void takeBufferPixelFormat(igPSPVisualContext* context, RenderDestinationRecord* record) {
  if (textureLevelAddress(context, record->colorTexture) != 0) {
    record->pixelFormat = framePixelFormatOf(context->textureRecord(record->colorTexture)->storedFormat);
  } else if (hasScreenBuffers(context)) {
    record->pixelFormat = context->_pixelFormat;
  } else {
    record->pixelFormat = record->bytesPerPixel == 4 ? kPixelFormat8888 : 0;
  }
}

// The image format of pixels in the GE's frame-buffer format.
IG_GFX_TEXTURE_FORMAT imageFormatOfPixels(int32_t pixelFormat) {
  switch (pixelFormat) {
    case kPixelFormat8888:
      return IG_GFX_TEXTURE_FORMAT_RGBA_8888_32;
    case 1:
      return IG_GFX_TEXTURE_FORMAT_RGBA_5551_16;
    case 2:
      return IG_GFX_TEXTURE_FORMAT_RGBA_4444_16;
    default:
      return IG_GFX_TEXTURE_FORMAT_RGB_565_16;
  }
}

// Points the GE's colour and depth buffers at the given addresses.
void pointBuffers(igPSPVisualContext* context, uint32_t color, uint32_t depth, uint32_t stride, int32_t pixelFormat) {
  stride &= kMaxBufferWidth;
  setCommandBits(0x9C, 0xFFFFFF, color);
  setCommandBits(0x9D, 0xFF07FF, (color >> 24) << 16 | stride);
  setCommandBits(0xD2, 0x3, static_cast<uint32_t>(pixelFormat));
  setCommandBits(0x9E, 0xFFFFFF, depth);
  setCommandBits(0x9F, 0xFF07FF, (depth >> 24) << 16 | stride);
  context->_dirtyState |= igPSPVisualContext::kDirtyCommands;
}

// The buffer address that the GE's address words `command` and command + 1 name.
uint32_t geBufferAddress(unsigned command) {
  return commandArgument(command) | (commandArgument(command + 1) >> 16 & 0xFF) << 24;
}

// True while the GE's colour or depth buffer is one of the destination's textures.
bool geDrawsIntoTextures(igPSPVisualContext* context, const RenderDestinationRecord* record) {
  const uint32_t color = record->colorTexture >= 0 ? textureLevelAddress(context, record->colorTexture) : 0;
  const uint32_t depth = record->depthTexture >= 0 ? textureLevelAddress(context, record->depthTexture) : 0;
  return (color && geBufferAddress(0x9C) == color) || (depth && geBufferAddress(0x9E) == depth);
}

// The first screen destination other than `except`; -1 when there is none.
int screenDestination(igPSPVisualContext* context, int except) {
  const auto* pool = static_cast<const HandlePool*>(context->_pBufList);
  for (int index = 0; pool && index < pool->capacity; ++index) {
    const int handle = liveHandleAt(pool, index);
    const RenderDestinationRecord* record = context->renderDestinationRecord(handle);
    if (handle != except && record && record->type != IG_GFX_RENDERDESTINATION_TEXTURE) return handle;
  }
  return -1;
}

}  // namespace

RenderDestinationRecord* igPSPVisualContext::renderDestinationRecord(int handle) {
  if (!_pBufList) return nullptr;
  return static_cast<RenderDestinationRecord*>(handleRecord(static_cast<HandlePool*>(_pBufList), handle));
}

RenderDestinationRecord* igPSPVisualContext::currentRenderDestinationRecord() {
  return renderDestinationRecord(_currentBuf);
}

int igPSPVisualContext::createRenderDestination(const RenderDestinationDesc* description) {
  if (!description || !_pBufList) return -1;
  const int handle = allocateHandle(static_cast<HandlePool*>(_pBufList));
  RenderDestinationRecord* record = renderDestinationRecord(handle);
  if (!record) return -1;
  sizeDestinationRecord(record, description->width, description->height, getCapability(IG_GFX_CAPABILITY_MAX_SIZE_X),
                        getCapability(IG_GFX_CAPABILITY_MAX_SIZE_Y));
  record->colorBits = description->colorBits;
  record->alphaBits = description->alphaBits;
  record->depthBits = description->depthBits;
  record->stencilBits = description->stencilBits;
  record->floatValue = description->floatValue;
  record->type = static_cast<IG_GFX_RENDERDESTINATION_TYPE>(description->type);
  const int32_t colorBits = record->colorBits;
  record->bytesPerPixel = (colorBits == 24 || colorBits == 32 || colorBits < 1) ? 4 : 2;
  record->pixelFormat = record->bytesPerPixel == 4 ? 3 : 0;
  record->colorTexture = -1;
  record->depthTexture = -1;

  saveMainViewport(this, record);
  // Current for the queries only: the GE is pointed at it by set or setup.
  _currentBuf = handle;
  return handle;
}

int igPSPVisualContext::getRenderDestination() { return _currentBuf; }

IG_GFX_RENDERDESTINATION_TYPE igPSPVisualContext::getRenderDestinationType(int handle) {
  const RenderDestinationRecord* record = renderDestinationRecord(handle);
  return record ? record->type : IG_GFX_RENDERDESTINATION_SINGLE_BUFFERED_VISUAL;
}

void igPSPVisualContext::getRenderDestinationSize(int handle, int* width, int* height) {
  const RenderDestinationRecord* record = renderDestinationRecord(handle);
  if (!record) return;
  if (width) *width = record->width;
  if (height) *height = record->height;
}

int igPSPVisualContext::getRenderDestinationColorBits(int handle) {
  const RenderDestinationRecord* record = renderDestinationRecord(handle);
  return record ? record->colorBits : 0;
}

int igPSPVisualContext::getRenderDestinationAlphaBits(int handle) {
  const RenderDestinationRecord* record = renderDestinationRecord(handle);
  return record ? record->alphaBits : 0;
}

int igPSPVisualContext::getRenderDestinationDepthBits(int handle) {
  const RenderDestinationRecord* record = renderDestinationRecord(handle);
  return record ? record->depthBits : 0;
}

int igPSPVisualContext::getRenderDestinationStencilBits(int handle) {
  const RenderDestinationRecord* record = renderDestinationRecord(handle);
  return record ? record->stencilBits : 0;
}

float igPSPVisualContext::getRenderDestinationFloat(int handle) {
  const RenderDestinationRecord* record = renderDestinationRecord(handle);
  return record ? record->floatValue : 0.0f;
}

void igPSPVisualContext::bindRenderDestination(int handle) {
  RenderDestinationRecord* record = renderDestinationRecord(handle);
  if (!record) return;
  uint32_t color = record->colorTexture >= 0 ? textureLevelAddress(this, record->colorTexture) : 0;
  if (!color) color = static_cast<uint32_t>(_vramAddr[_cBackBufferDrawIndex]);
  uint32_t depth = record->depthTexture >= 0 ? textureLevelAddress(this, record->depthTexture) : 0;
  if (!depth) depth = static_cast<uint32_t>(_vramAddr[2]);
  takeBufferPixelFormat(this, record);
  pointBuffers(this, color, depth, static_cast<uint32_t>(record->stride), record->pixelFormat);

  _currentBuf = handle;
  setDepthTestState(record->depthBits != 0);
  updateClearUseBuiltIn();

  int x = static_cast<int>(_mainViewportX), y = static_cast<int>(_mainViewportY);
  int width = static_cast<int>(_mainViewportW), height = static_cast<int>(_mainViewportH);
  if (record->type == IG_GFX_RENDERDESTINATION_TEXTURE) {
    x = 0;
    y = 0;
    width = record->width;
    height = record->height;
  }
  // Screen offset in 1/16 pixel: the viewport centred in the GE's 4096-pixel
  // drawing space.
  setCommandBits(0x4C, 0xFFFF, static_cast<uint32_t>(static_cast<int>((4096 - width) * 0.5f) << 4));
  setCommandBits(0x4D, 0xFFFF, static_cast<uint32_t>(static_cast<int>((4096 - height) * 0.5f) << 4));
  setViewport(x, y, width, height, _viewportNear, _viewportFar);
}

void igPSPVisualContext::destroyRenderDestination(int handle) {
  RenderDestinationRecord* record = renderDestinationRecord(handle);
  if (!record) {
    reportStaleHandle(static_cast<HandlePool*>(_pBufList), handle, "destroyRenderDestination");
    return;
  }
  // Nothing may draw into the freed memory afterwards: while the GE's buffers
  // are its textures, or it is the current texture destination, the screen
  // becomes current and bound again. Other current destinations are kept.
  const int current = _currentBuf;
  if (geDrawsIntoTextures(this, record) || (current == handle && record->type == IG_GFX_RENDERDESTINATION_TEXTURE)) {
    const int screen = screenDestination(this, handle);
    if (screen >= 0) {
      bindRenderDestination(screen);
    } else {
      pointBuffers(this, static_cast<uint32_t>(_vramAddr[_cBackBufferDrawIndex]), static_cast<uint32_t>(_vramAddr[2]),
                   kScreenBufferStride, _pixelFormat);
    }
    _currentBuf = current == handle ? screen : current;
  } else if (current == handle) {
    // A screen destination: the others share its buffers.
    _currentBuf = screenDestination(this, handle);
  }
  // The GE may still draw into the textures: their destruction waits for
  // every list written so far. The colour texture's handle was handed out
  // by setup, and its holder may have destroyed it already: then it is not
  // the destination's to give back any more.
  for (int texture : {record->colorTexture, record->depthTexture}) {
    if (!textureRecord(texture)) continue;
    markTextureInUse(this, texture);
    destroyTexture(texture);
  }
  freeHandle(static_cast<HandlePool*>(_pBufList), handle);
}

void igPSPVisualContext::setRenderDestination(int handle) {
  if (handle == _currentBuf) return;
  RenderDestinationRecord* record = renderDestinationRecord(handle);
  if (!record) return;
  if (record->type == IG_GFX_RENDERDESTINATION_TEXTURE) {
    // Makes the textures on first use.
    setupRenderDestination(handle, &record->colorTexture);
    return;
  }
  // The screen destinations share the screen's buffers: only leaving a
  // texture destination points the GE back at them.
  const RenderDestinationRecord* current = currentRenderDestinationRecord();
  if (current && current->type == IG_GFX_RENDERDESTINATION_TEXTURE) bindRenderDestination(handle);
}

void igPSPVisualContext::setupRenderDestination(int handle, int* textureHandle) {
  RenderDestinationRecord* record = renderDestinationRecord(handle);
  if (!record) return;
  saveMainViewport(this, record);
  if (textureHandle && *textureHandle == -1) {
    createDestinationTextures(this, record);
    *textureHandle = record->colorTexture;
  }
  bindRenderDestination(handle);
}

int igPSPVisualContext::setRenderDestinationSize(int handle, int width, int height) {
  RenderDestinationRecord* record = renderDestinationRecord(handle);
  if (!record) return 0;
  int maxWidth = getCapability(IG_GFX_CAPABILITY_MAX_SIZE_X), maxHeight = getCapability(IG_GFX_CAPABILITY_MAX_SIZE_Y);
  // Textures already made keep their memory: the destination stays within them.
  for (int texture : {record->colorTexture, record->depthTexture}) {
    if (texture < 0) continue;
    const TextureRecord* made = textureRecord(texture);
    maxWidth = std::min(maxWidth, made ? made->width : record->width);
    maxHeight = std::min(maxHeight, made ? made->height : record->height);
  }
  sizeDestinationRecord(record, width, height, maxWidth, maxHeight);
  return 1;
}

void igPSPVisualContext::blockTransfer(const void* source, void* destination, int sourceStride, int destinationStride,
                                       int32_t pixelFormat, int sourceX, int sourceY, int destinationX,
                                       int destinationY, int width, int height) {
  flushState();
  const uint32_t from = geAddress(source), to = geAddress(destination);
  auto position = [](int x, int y) {
    return static_cast<uint32_t>(y & 0x3FF) << 10 | static_cast<uint32_t>(x & 0x3FF);
  };
  uint32_t* word = getWritePointer();
  *word++ = 0xCC000000u;  // texture sync
  *word++ = 0xB2000000u | (from & 0xFFFFFF);
  *word++ = 0xB3000000u | (from >> 24) << 16 | (static_cast<uint32_t>(sourceStride) & kMaxBufferWidth);
  *word++ = 0xB4000000u | (to & 0xFFFFFF);
  *word++ = 0xB5000000u | (to >> 24) << 16 | (static_cast<uint32_t>(destinationStride) & kMaxBufferWidth);
  *word++ = 0xEB000000u | position(sourceX, sourceY);
  *word++ = 0xEC000000u | position(destinationX, destinationY);
  *word++ = 0xEE000000u | position(width - 1, height - 1);
  *word++ = 0xEA000000u | (pixelFormat == kPixelFormat8888 ? 1u : 0u);
  setWritePointer(word);
}

int igPSPVisualContext::copyRenderDestinationToTexture(int destination, int texture, int sourceX, int sourceY,
                                                       int width, int height, int destinationX, int destinationY) {
  RenderDestinationRecord* record = renderDestinationRecord(destination);
  TextureRecord* target = textureRecord(texture);
  if (!record || !target || !target->levelAddresses) return 1;
  takeBufferPixelFormat(this, record);
  const bool newLevel = target->levelAddresses[0] == 0;
  if (newLevel) {
    Core::igMemoryPool* pool = videoMemoryPool();
    void* block =
        pool && target->level0Size > 0 ? pool->mallocAligned(static_cast<unsigned>(target->level0Size), 64) : nullptr;
    if (!block) return 1;
    target->videoMemoryBlock = block;
    target->levelAddresses[0] = geAddress(block);
  }
  if (destinationX != -1 && destinationY != -1) {
    const int bytes = transferBytesPerPixel(record->pixelFormat);
    const int targetStride = target->width;
    CopyRectangle r{sourceX, sourceY, destinationX, destinationY, width, height};
    const uint32_t source = record->colorTexture >= 0 ? textureLevelAddress(this, record->colorTexture)
                                                      : geAddress(_frameBufferAddr[_cBackBufferDrawIndex]);
    if (source && targetStride > 0 && targetStride <= kMaxBufferWidth &&
        clipCopy(r, record->width, record->height, std::min(targetStride, kMaxTransferSide),
                 std::min(target->height, kMaxTransferSide)) &&
        clipRowsToBuffer(r, targetStride, bytes, target->level0Size)) {
      blockTransfer(reinterpret_cast<const void*>(source), reinterpret_cast<void*>(target->levelAddresses[0]),
                    record->stride, targetStride, record->pixelFormat, r.sourceX, r.sourceY, r.destinationX,
                    r.destinationY, r.width, r.height);
      markTextureInUse(this, texture);
      if (record->colorTexture >= 0) markTextureInUse(this, record->colorTexture);
    }
  }
  // The level holds the destination's pixels now: nothing else is pending,
  // but a new level address must still reach the GE at the next bind.
  target->flags &= TextureRecord::kWordsPending;
  if (newLevel) target->flags |= TextureRecord::kWordsPending;
  return 1;
}

int igPSPVisualContext::copyRenderDestinationToImage(int destination, igImage* image, int sourceX, int sourceY,
                                                     int width, int height) {
  RenderDestinationRecord* record = renderDestinationRecord(destination);
  if (!record || !image) return 1;
  takeBufferPixelFormat(this, record);
  // The part of the rectangle inside the destination becomes the image.
  CopyRectangle r{sourceX, sourceY, 0, 0, width, height};
  if (!clipCopy(r, record->width, record->height, kMaxTransferSide, kMaxTransferSide)) return 1;
  r.destinationX = 0;
  r.destinationY = 0;
  const int64_t needed = static_cast<int64_t>(r.width) * r.height * 4;
  // The image's own buffer only when it owns one of the needed size.
  unsigned char* own = image->_pImage;
  const bool useOwn = own && image->_localImage && image->_imageSize >= needed && (geAddress(own) & 15) == 0;
  Core::igMemoryPool* pool = getImageMemoryPool();
  unsigned char* buffer =
      useOwn ? own
             : static_cast<unsigned char*>(pool ? pool->mallocAligned(static_cast<unsigned>(needed), 16) : nullptr);
  if (!buffer) return 1;
  const uint32_t source = record->colorTexture >= 0 ? textureLevelAddress(this, record->colorTexture)
                                                    : geAddress(_frameBufferAddr[_cBackBufferDrawIndex]);
  if (source) {
    // Rows lie width pixels apart, as the image describes them afterwards.
    blockTransfer(reinterpret_cast<const void*>(source), buffer, record->stride, r.width, record->pixelFormat,
                  r.sourceX, r.sourceY, 0, 0, r.width, r.height);
    sceKernelDcacheWritebackAll();
    // The GE writes the buffer; wait until it has.
    finish();
    const IG_GFX_TEXTURE_FORMAT format = imageFormatOfPixels(record->pixelFormat);
    const auto imageWidth = static_cast<unsigned>(r.width), imageHeight = static_cast<unsigned>(r.height);
    if (useOwn) {
      image->setImageFromMemory(buffer, format, imageWidth, imageHeight);
    } else {
      image->setImage(buffer, format, IG_GFX_IMAGE_ORDER_DEFAULT, imageWidth, imageHeight);
    }
  }
  if (!useOwn) pool->free(buffer);
  return 1;
}

}  // namespace Gap::Gfx
